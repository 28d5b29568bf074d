#pragma once

#include "model/Analysis.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace tolvane {

// The explorer's charts: anti-aliased, any size, over model data. Each draw
// function takes a painter, the size to fill and the data; texts come from
// the caller, already in the user's language.

// The frame of a chart: axes, grid, tick numbers, titles; and the mapping of
// its values into the plot area.
struct LiveFrame {
    QString title;
    QString xTitle;
    QString yTitle;
    double xLow = 0;
    double xHigh = 100;
    double xTick = 10;
    double yHigh = 100;
};

class LivePlot {
public:
    LivePlot(const LiveFrame& frame, QSize size);

    const QRectF& Area() const { return m_area; }
    QPointF At(double x, double y) const;
    // The value across at a horizontal position, for clicks.
    double XAt(double position) const;

private:
    LiveFrame m_frame;
    QRectF m_area;
};

// Draws the frame and returns the plot; what follows is clipped to the plot
// area and the band under its axis.
LivePlot DrawLiveFrame(QPainter& painter, const LiveFrame& frame, QSize size);

// The height of the band under the level axis that shows the basins.
inline constexpr double BasinBandHeight = 7;

// Members in percent by entry threshold and by exit threshold, side by side.
struct ThresholdLegend {
    QString entries;
    QString exits;
};
void DrawThresholds(QPainter& painter, const LivePlot& plot, const CurveChanges& entries, const CurveChanges& exits, std::int64_t members,
    const ThresholdLegend& legend);
// The histogram's height in percent, rounded up to five.
double ThresholdsHeight(const CurveChanges& entries, const CurveChanges& exits, std::int64_t members);

// The curve over the diagonal, the basins as bands, the tipping boundaries
// as dashed marks, the cobwebs of `runs` (the last one drawn up to
// `shownSteps`), the cycles by kind, and the legend.
struct CurveLegend {
    QString attracting;
    QString isolated;
    QString unreached;
    QString tipping;
};
void DrawLiveCurve(QPainter& painter, const LivePlot& plot, const Curve& curve, const Equilibria& equilibria, const std::vector<std::vector<double>>& runs,
    int shownSteps, const CurveLegend& legend);

// The runs step by step, the last one up to `shownSteps`.
void DrawLiveSeries(QPainter& painter, const LivePlot& plot, const std::vector<std::vector<double>>& runs, int shownSteps);

// The cycles reached at each value of a scan, and the current value marked.
void DrawStrip(QPainter& painter, const LivePlot& plot, const std::vector<QuantileRow>& rows, double current);

// Round numbers for about `ticks` ticks over a span: 1, 2 or 5 times a
// power of ten.
double NiceStep(double span, int ticks = 6);

}
