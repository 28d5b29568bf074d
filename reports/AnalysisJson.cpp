/*
 * Adds an analysis's cycles, tipping boundaries, critical mass and crossings to a JSON document
 * the caller passes in, leaving its other keys alone.
 */
#include "reports/AnalysisJson.h"

namespace tolvane::reports {

using Json = nlohmann::ordered_json;

// `level` converts only the two ends of each crossing; cycle levels and tipping boundaries are
// written as they stand.
void AddAnalysis(Json& document, const Equilibria& equilibria, const std::vector<Crossing>& crossings, const std::function<Json(double)>& level)
{
    Json cycles = Json::array();
    for (const Cycle& cycle : equilibria.cycles)
        cycles.push_back(Json { { "levels", cycle.levels }, { "period", cycle.Period() }, { "kind", CycleKindName(cycle.kind) }, { "basin", cycle.basin } });
    Json crossingList = Json::array();
    for (const Crossing& crossing : crossings)
        crossingList.push_back(Json { { "from", level(crossing.from) }, { "to", level(crossing.to) }, { "kind", CrossingKindName(crossing.kind) } });
    // ordered_json keeps insertion order, so moving these assignments reorders new keys in the
    // output.
    document["cycles"] = cycles;
    document["tipping_boundaries"] = equilibria.tippingBoundaries;
    // The key critical_mass is written either way, null when there is none; no_critical_mass is
    // added only beside that null.
    if (equilibria.criticalMass) {
        document["critical_mass"] = *equilibria.criticalMass;
    } else {
        document["critical_mass"] = nullptr;
        document["no_critical_mass"] = equilibria.noCriticalMass;
    }
    document["crossings"] = crossingList;
}

}
