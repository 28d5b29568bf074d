// The model for a web page: a few C functions over the same model code the
// programs use, each taking plain text and giving back a JSON document (or
// {"error": "…"} with the model's own message). A returned text belongs to
// the caller, who gives it back with tolvane_free.
#include "model/Analysis.h"
#include "model/Errors.h"
#include "model/MemberFile.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

char* Give(const Json& document)
{
    const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

template <typename Work>
char* Answer(Work&& work)
{
    try {
        return Give(work());
    } catch (const std::exception& error) {
        return Give(Json { { "error", tolvane::DataProblemText(error, false).value_or(error.what()) } });
    }
}

tolvane::Curve CurveOf(const char* dataText, int dataSet)
{
    tolvane::Curve curve {};
    tolvane::BuildReactionCurve(tolvane::ParseMembers(dataText ? dataText : "", dataSet), curve);
    return curve;
}

Json Numbers(const tolvane::Curve& curve)
{
    Json values = Json::array();
    for (double value : curve)
        values.push_back(value);
    return values;
}

}

extern "C" {

// The reaction curve of a data file's data set (0 or 1) and its analysis,
// as the companion's curve and equilibria commands give them.
char* tolvane_analyse(const char* dataText, int dataSet)
{
    return Answer([&] {
        const tolvane::Curve curve = CurveOf(dataText, dataSet);
        const tolvane::Equilibria equilibria = tolvane::FindEquilibria(curve);
        Json cycles = Json::array();
        for (const tolvane::Cycle& cycle : equilibria.cycles)
            cycles.push_back(Json { { "levels", cycle.levels }, { "period", cycle.Period() }, { "kind", tolvane::CycleKindName(cycle.kind) }, { "basin", cycle.basin } });
        Json crossings = Json::array();
        for (const tolvane::Crossing& crossing : tolvane::FindCrossings(curve))
            crossings.push_back(Json { { "from", crossing.from }, { "to", crossing.to }, { "kind", tolvane::CrossingKindName(crossing.kind) } });
        Json document { { "curve", Numbers(curve) }, { "cycles", cycles }, { "tipping_boundaries", equilibria.tippingBoundaries } };
        if (equilibria.criticalMass) {
            document["critical_mass"] = *equilibria.criticalMass;
        } else {
            document["critical_mass"] = nullptr;
            document["no_critical_mass"] = equilibria.noCriticalMass;
        }
        document["crossings"] = crossings;
        return document;
    });
}

// A run of the curve from `start` for `steps` steps (steps < 0: until it
// stands on its cycle), as the companion's sim --start gives it.
char* tolvane_run(const char* dataText, int dataSet, double start, int steps)
{
    return Answer([&] {
        const tolvane::Curve curve = CurveOf(dataText, dataSet);
        tolvane::RunLength length;
        if (steps < 0)
            length.untilSettled = true;
        else
            length.steps = steps;
        Json levels = Json::array();
        tolvane::ForEachRunLevel(curve, start, length, [&levels](double level) { levels.push_back(level); });
        return Json { { "start", start }, { "trajectory", levels } };
    });
}

// A data file made from a plan, as the companion's generate writes it:
// `plan` is {"members": N, "entry0": DIST, "exit0": DIST, "entry1": DIST,
// "exit1": DIST, "seed": S, "crowd": "random"|"quantile"}, each optional.
char* tolvane_generate(const char* plan)
{
    return Answer([&] {
        const Json given = Json::parse(plan ? plan : "{}");
        tolvane::PopulationPlan made;
        made.members = given.value("members", made.members);
        made.seed = given.value("seed", made.seed);
        const auto distribution = [&given](const char* key, bool exit, tolvane::Distribution& into) {
            if (!given.contains(key))
                return;
            const std::string text = given[key].get<std::string>();
            const std::optional<tolvane::Distribution> parsed = tolvane::ParseDistribution(text, exit);
            if (!parsed)
                throw std::runtime_error(std::string(key) + ": '" + text + "' is no distribution");
            into = *parsed;
        };
        distribution("entry0", false, made.entry0);
        distribution("exit0", true, made.exit0);
        distribution("entry1", false, made.entry1);
        distribution("exit1", true, made.exit1);
        if (made.members < 1 || made.members > 10000000)
            throw std::runtime_error("members: from 1 to 10000000");
        const std::string crowd = given.value("crowd", std::string("random"));
        if (crowd != "random" && crowd != "quantile")
            throw std::runtime_error("crowd: random or quantile");
        return Json { { "data", tolvane::GeneratePopulation(made, crowd == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random) } };
    });
}

void tolvane_free(char* text)
{
    std::free(text);
}

}
