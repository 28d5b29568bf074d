#pragma once

// What the programs report of a population, in the one form every door
// writes it: the companion's equilibria command, the page (and so the
// analyses outside tests read) take their JSON from here.

#include "model/Analysis.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace tolvane::reports {

// Appends a curve's analysis to `document`, in this order: "cycles" (levels,
// period, kind, basin), "tipping_boundaries", "critical_mass" (null, then
// "no_critical_mass", where there is none) and "crossings" (from, to, kind).
// `level` writes a crossing's level as the caller writes numbers.
void AddAnalysis(nlohmann::ordered_json& document, const Equilibria& equilibria, const std::vector<Crossing>& crossings,
    const std::function<nlohmann::ordered_json(double)>& level);

}
