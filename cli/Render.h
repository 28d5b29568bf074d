#pragma once

#include "Options.h"

#include "model/ReactionCurve.h"

namespace tolvane::cli {

// Draws the charts for `curve` after options.runs Sim runs seeded from
// `firstSeed` on, and saves them as PNG to options.out. Needs no display.
void RenderCharts(const Curve& curve, std::uint32_t firstSeed, const Options& options);

}
