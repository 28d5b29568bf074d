#pragma once

#include "model/ReactionCurve.h"
#include "reports/ScanPicture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::cli {

// One value of a scan as its picture shows it (see reports/ScanPicture.h).
using ScanPlotRow = reports::ScanPoint;

// What a scan's picture needs, gathered while the scan runs: every value
// while there are no more than the picture has columns (two a pixel of its
// 706-pixel plot area), otherwise gathered by column, so that memory does
// not grow with the number of values. A column keeps, for each level, the
// largest share of crowds that reached it, the lowest first quartile, the
// highest third and the mean median of its values, at their mean value;
// the mean share of global cascades and theory's final level, and whether
// the theory allows cascades at any of its values.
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
        std::optional<double> globalSum, theoryFinalSum;
        std::optional<bool> theoryPossible;
    };
    double m_low, m_high;
    std::int64_t m_values;
    std::vector<ScanPlotRow> m_rows;
    std::vector<Column> m_columns;
};

// Draws the scan's bifurcation picture through the drawing program and
// writes it as PNG to `out`, replacing a PNG picture there (any file with
// `force`).
// `window`: the theory's window over the varied number as computed, shaded
// at its exact edges. With `svg` the picture is written as SVG, whatever
// is at `out` replaced.
void RenderScanPlot(const ScanPlotCollector& plot, const std::string& variable, const std::string& title, const std::string& out, bool force,
    std::optional<std::pair<double, double>> window = std::nullopt, bool svg = false);

// A run's levels as its picture keeps them: every step while there are no
// more than 1412, otherwise the lowest and the highest level of each of 706
// stretches of steps, so that a picture of many long runs stays small.
std::vector<std::pair<int, double>> SeriesPoints(const std::vector<double>& levels);

// Draws runs' levels over their steps through the drawing program and writes
// the picture as PNG to `out`, as RenderScanPlot does.
void RenderSeriesPlot(const std::vector<std::vector<std::pair<int, double>>>& runs, const std::string& title, const std::string& out, bool force);

}
