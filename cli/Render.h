#pragma once

#include "Options.h"

#include "model/ReactionCurve.h"

#include <array>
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

// What a scan's picture needs, gathered while the scan runs: every value
// while there are no more than the picture has columns (two a pixel of its
// 706-pixel plot area), otherwise gathered by column, so that memory does
// not grow with the number of values. A column keeps, for each level, the
// largest share of crowds that reached it, the lowest first quartile, the
// highest third and the mean median of its values, at their mean value.
class ScanPlotCollector {
public:
    static constexpr std::size_t Columns = 1412;

    // A scan whose values run from `low` to `high`, `values` of them.
    ScanPlotCollector(double low, double high, std::int64_t values);
    void Add(ScanPlotRow row);
    std::vector<ScanPlotRow> Rows() const;
    std::int64_t Values() const { return m_values; }

private:
    struct Column {
        std::int64_t count = 0;
        double valueSum = 0;
        std::optional<double> q25, medianSum, q75;
        std::array<double, CurveLevels> share;
    };
    double m_low, m_high;
    std::int64_t m_values;
    std::vector<ScanPlotRow> m_rows;
    std::vector<Column> m_columns;
};

// Draws the scan's bifurcation picture through the drawing program and
// writes it as PNG to options.plot.
void RenderScanPlot(const ScanPlotCollector& plot, const std::string& variable, const std::string& title, const Options& options);

}
