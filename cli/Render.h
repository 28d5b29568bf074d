#pragma once

#include "Options.h"

#include "model/ReactionCurve.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::cli {

// Where the drawing program stands: beside the companion (as in the build
// tree), or under the installation's libexec/tolvane. Throws
// std::runtime_error naming both places when it is in neither.
std::filesystem::path FindRenderProgram();

// Draws the charts for `curve` after one Sim run for each of `seeds`, through
// the drawing program, and writes them as PNG to options.out. Needs no display.
void RenderCharts(const Curve& curve, const std::vector<std::uint32_t>& seeds, const Options& options);

// One value of a scan as its picture shows it: the levels reached, each with
// the share of crowds that reached it, and for random crowds the quartiles.
struct ScanPlotRow {
    double value;
    std::optional<double> q25;
    std::optional<double> median;
    std::optional<double> q75;
    std::vector<std::pair<int, double>> levels;
};

// Draws the scan's bifurcation picture through the drawing program and
// writes it as PNG to options.plot.
void RenderScanPlot(const std::vector<ScanPlotRow>& rows, const std::string& variable, const std::string& title, const Options& options);

}
