#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tolvane {

// One value of a scan: the levels its crowds settled at, each with the share
// of crowds that did, and for random crowds the quartiles of those levels.
struct ScanPoint {
    double value;
    std::optional<double> q25;
    std::optional<double> median;
    std::optional<double> q75;
    std::vector<std::pair<int, double>> levels;
};

// The bifurcation picture of a scan: the varied number across (titled
// `variable`), the level up (0 … 100 %); the spread between the quartiles as
// a band, the median as a line, and every level reached as a point, the
// darker the more crowds reached it. Anti-aliased, with tick numbers and
// axis titles; `scale` times 800 × 500 pixels. `values` is how many values
// the scan had: more than the points when they were gathered by column.
QImage DrawScanPlot(const std::vector<ScanPoint>& points, std::size_t values, const QString& variable, const QString& title, int scale);

}
