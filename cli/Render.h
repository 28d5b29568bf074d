#pragma once

#include "Options.h"

#include "model/ReactionCurve.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tolvane::cli {

// Where the drawing program stands: beside the companion (as in the build
// tree), or under the installation's libexec/tolvane. Throws
// std::runtime_error naming both places when it is in neither.
std::filesystem::path FindRenderProgram();

// Draws the charts for `curve` after one Sim run for each of `seeds`, through
// the drawing program, and writes them as PNG to options.out. Needs no display.
void RenderCharts(const Curve& curve, const std::vector<std::uint32_t>& seeds, const Options& options);

}
