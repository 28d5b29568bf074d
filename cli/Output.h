#pragma once

#include "Options.h"

#include "model/Analysis.h"
#include "model/Simulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::cli {

// The companion's outputs in text, CSV (with a header line) or one JSON
// document. Numbers are written in the shortest form that reads back exactly.

std::string FormatCurve(const Curve& curve, Format format);
std::string FormatRun(const Trajectory& levels, std::uint32_t seed, Format format);
std::string FormatEquilibria(const Equilibria& equilibria, Format format);
std::string FormatSweep(const std::vector<SweepRow>& rows, const Equilibria& equilibria, Format format);

// Start levels as ranges: 0-33,35,40-99 (with `separator` between ranges).
std::string Ranges(const std::vector<int>& levels, char separator);

}
