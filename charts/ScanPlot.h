#pragma once

#include "reports/ScanPicture.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tolvane {

// One value of a scan (see reports/ScanPicture.h).
using ScanPoint = reports::ScanPoint;

// The bifurcation picture of a scan: the varied number across (titled
// `variable`), the level up (0 … 100 %); the spread between the quartiles as
// a band, the median as a line, and every level reached as a point, the
// darker the more crowds reached it. Anti-aliased, with tick numbers and
// axis titles; `scale` times 800 × 500 pixels. A scan over graphs adds the
// share of global cascades as a line (on the same 0 … 100 % axis), and with
// the theory its window shaded and its final level dashed, with a legend. `values` is how many values
// the scan had: more than the points when they were gathered by column.
// `window`, when given, is the theory's window over the varied number as
// computed (its exact edges), shaded instead of the values it allows.
// With `svg` the picture is written there as an SVG document instead (the
// image returned is then empty); so for the region's picture.
QImage DrawScanPlot(const std::vector<ScanPoint>& points, std::size_t values, const QString& variable, const QString& title, int scale,
    std::optional<std::pair<double, double>> window = std::nullopt, QByteArray* svg = nullptr);

// The runs of a cascade over their steps: one line a run, the step across
// (x of each point), the percentage of nodes taking part up (y), in the
// same frame as the scan's picture.
QImage DrawSeriesPlot(const std::vector<std::vector<QPointF>>& runs, const QString& title, int scale);

// One cell of a region over two numbers: its centre, its size and the share
// (0 … 1) of its runs whose cascade went global.
struct RegionCell {
    double x, y, width, height, share;
};

// A region over two numbers (across from `low` to `high`, up from `bottom`
// to `upper` with a tick every `upStep`): each cell shaded by its share of
// global cascades, and the theory's window at each row up (`edges`: the
// row's number and the window's two ends across) as two dashed lines.
QImage DrawRegionPlot(const std::vector<RegionCell>& cells, double low, double high, double bottom, double upper, double upStep,
    const std::vector<std::pair<double, std::pair<double, double>>>& edges, const QString& across, const QString& up, const QString& title, int scale,
    QByteArray* svg = nullptr);

}
