/*
 * Thins a scan's rows or a run's levels to what a picture can show, then has Draw make the picture
 * and WriteOutput store it. Rows enter through ScanPlotCollector::Add while the scan runs and
 * leave through Rows, which RenderScanPlot turns into the drawing's input; SeriesPoints makes the
 * points RenderSeriesPlot writes out. Whether m_columns is empty, settled once in the constructor,
 * decides between keeping each row and merging rows by column.
 */
#include "ScanPicture.h"

#include "Drawing.h"

#include "platform/core/FileOutput.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tolvane::cli {

ScanPlotCollector::ScanPlotCollector(double low, double high, std::int64_t values)
    : m_low(low)
    , m_high(high)
    , m_values(values)
{
    if (values > static_cast<std::int64_t>(Columns)) {
        m_columns.resize(Columns);
        // -1 marks a level that no row of the column reached, which keeps it apart from a share of
        // 0; Rows leaves the marked levels out.
        for (auto& column : m_columns)
            column.share.fill(-1);
    }
}

void ScanPlotCollector::Add(ScanPlotRow row)
{
    if (m_columns.empty()) {
        m_rows.push_back(std::move(row));
        return;
    }
    // The value's place in the scan, as a fraction, picks its column: from 0 to 100, the value 25
    // gives 0.25 · 1412 = column 353. The upper end gives 1412, one past the last column, and is
    // held to 1411; a scan of a single value would divide by zero and goes to column 0.
    const double where = m_high > m_low ? (row.value - m_low) / (m_high - m_low) : 0;
    const auto index = std::min(Columns - 1, static_cast<std::size_t>(std::max(0.0, where) * static_cast<double>(Columns)));
    Column& column = m_columns[index];
    ++column.count;
    column.valueSum += row.value;
    // The quartiles and the median come together: a row with q25 must have the other two, which
    // are read without a check.
    if (row.q25) {
        column.q25 = std::min(column.q25.value_or(*row.q25), *row.q25);
        column.q75 = std::max(column.q75.value_or(*row.q75), *row.q75);
        column.medianSum = column.medianSum.value_or(0) + *row.median;
    }
    if (row.global)
        column.globalSum = column.globalSum.value_or(0) + *row.global;
    if (row.theoryPossible) {
        column.theoryPossible = column.theoryPossible.value_or(false) || *row.theoryPossible;
        column.theoryFinalSum = column.theoryFinalSum.value_or(0) + row.theoryFinal.value_or(0);
    }
    for (const auto& [level, share] : row.levels)
        column.share[static_cast<std::size_t>(level)] = std::max(column.share[static_cast<std::size_t>(level)], share);
}

std::vector<ScanPlotRow> ScanPlotCollector::Rows() const
{
    if (m_columns.empty())
        return m_rows;
    // The ends of the scan, marking nothing, keep the axis where the values run.
    std::vector<ScanPlotRow> rows { ScanPlotRow { m_low, {}, {}, {}, {} } };
    for (const auto& column : m_columns) {
        if (column.count == 0)
            continue;
        // The sums are divided by all rows of the column, so a mean holds only when its rows
        // either all carry the field or all lack it.
        const double count = static_cast<double>(column.count);
        ScanPlotRow row { column.valueSum / count, column.q25, {}, column.q75, {} };
        if (column.medianSum)
            row.median = *column.medianSum / count;
        if (column.globalSum)
            row.global = *column.globalSum / count;
        // Add sets theoryFinalSum whenever it sets theoryPossible, so the one test covers both.
        if (column.theoryPossible) {
            row.theoryPossible = column.theoryPossible;
            row.theoryFinal = *column.theoryFinalSum / count;
        }
        for (int level = 0; level < CurveLevels; ++level)
            if (column.share[static_cast<std::size_t>(level)] >= 0)
                row.levels.emplace_back(level, column.share[static_cast<std::size_t>(level)]);
        rows.push_back(std::move(row));
    }
    rows.push_back(ScanPlotRow { m_high, {}, {}, {}, {} });
    return rows;
}

void RenderScanPlot(const ScanPlotCollector& plot, const std::string& variable, const std::string& title, const std::string& out, bool force,
    std::optional<std::pair<double, double>> window, bool svg)
{
    reports::ScanPicture picture { variable, title, static_cast<std::size_t>(plot.Values()), plot.Rows(), std::nullopt };
    // A window with no upper end is shaded to the scan's last value.
    if (window && !picture.points.empty())
        picture.window = std::pair { window->first, std::isfinite(window->second) ? window->second : std::max(window->first, picture.points.back().value) };
    const std::string input = reports::ScanPictureText(picture);
    if (svg)
        WriteOutput(out, Draw({ "--scan-plot", "--svg" }, input), Replace::Always);
    else
        WriteOutput(out, Draw({ "--scan-plot" }, input), force ? Replace::Always : Replace::IfPng);
}

std::vector<std::pair<int, double>> SeriesPoints(const std::vector<double>& levels)
{
    std::vector<std::pair<int, double>> points;
    if (levels.size() <= ScanPlotCollector::Columns) {
        for (std::size_t step = 0; step < levels.size(); ++step)
            points.emplace_back(static_cast<int>(step), levels[step]);
        return points;
    }
    // Beyond 1412 levels each stretch holds at least two, so none is empty: 7060 levels make 706
    // stretches of 10, the first covering steps 0 to 9.
    const std::size_t stretches = ScanPlotCollector::Columns / 2;
    for (std::size_t k = 0; k < stretches; ++k) {
        const std::size_t from = levels.size() * k / stretches, to = levels.size() * (k + 1) / stretches;
        const auto [low, high] = std::minmax_element(levels.begin() + static_cast<std::ptrdiff_t>(from), levels.begin() + static_cast<std::ptrdiff_t>(to));
        // Comparing the iterators, not the levels, puts the two points in step order. In a flat
        // stretch minmax_element gives the first smallest and the last largest, so its two ends
        // are kept.
        const auto first = std::min(low, high), second = std::max(low, high);
        points.emplace_back(static_cast<int>(first - levels.begin()), *first);
        if (second != first)
            points.emplace_back(static_cast<int>(second - levels.begin()), *second);
    }
    // The last step always shows: it is where the run ended.
    if (points.back().first != static_cast<int>(levels.size() - 1))
        points.emplace_back(static_cast<int>(levels.size() - 1), levels.back());
    return points;
}

void RenderSeriesPlot(const std::vector<std::vector<std::pair<int, double>>>& runs, const std::string& title, const std::string& out, bool force)
{
    // The title, then RUN STEP LEVEL a line.
    std::string input = title + "\n";
    for (std::size_t run = 0; run < runs.size(); ++run)
        for (const auto& [step, level] : runs[run])
            input += std::to_string(run + 1) + '\t' + std::to_string(step) + '\t' + ShortestDecimal(level) + '\n';
    WriteOutput(out, Draw({ "--series-plot" }, input), force ? Replace::Always : Replace::IfPng);
}

}
