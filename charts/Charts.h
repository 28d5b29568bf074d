#pragma once

#include "model/ReactionCurve.h"
#include "platform/gui/Canvas.h"

#include <QPoint>
#include <QSize>

#include <cstdint>
#include <functional>

namespace tolvane {

// Both charts are square boxes of ChartWidth × ChartHeight pixels with their
// axes ChartMargin pixels in from the left and lower edges. Levels take 2
// pixels a percent on both axes of the curve chart and on the vertical axis
// of the time series, whose horizontal axis takes 4 pixels a step.
inline constexpr int ChartWidth = 250;
inline constexpr int ChartHeight = 250;
inline constexpr int ChartMargin = 25;

enum class Chart {
    ReactionCurve,  // PaintBox1: the curve, the diagonal and the cobweb
    TimeSeries,     // PaintBox2: the levels of a run step by step
};

// Round to the nearest integer, ties to the even one (12.5 gives 12).
int RoundHalfEven(double value);

// Horizontal position of a level in the curve chart.
int LevelX(double level);
// Vertical position of a level in either chart.
int LevelY(double level);
// Horizontal position of step i in the time series.
int StepX(int step);

// Gives a new chart canvas the window's default font.
void PrepareChartCanvas(Canvas& canvas);

// Draws a chart empty: wipes the box, writes its title and draws its axes,
// their tick marks and, in the curve chart, the navy diagonal. The wipe
// covers `windowSize`, the main window's outer size, which always contains
// the box. Leaves pen width 1 as it finds it.
void DrawEmptyChart(Canvas& canvas, Chart chart, QSize windowSize);

// Draws `curve` in red, 2 pixels wide, as 100 segments each begun afresh from
// its own entry; leaves pen width 1 and the pen in the window colour.
void DrawReactionCurve(Canvas& canvas, const Curve& curve);

// The cobweb of one run over the curve chart and its time series, drawn step
// by step as the run goes.
class RunPlot {
public:
    RunPlot(Canvas& curveChart, Canvas& timeSeries, const Curve& curve);

    // The first leg from the horizontal axis up to the curve, and the
    // white-filled start marker on the axis.
    void Start(double start);

    // Step i of the run, from level `previous` to `level`: the horizontal leg
    // to the diagonal and the vertical leg to the curve (with the green end
    // marker after the last step), then the time-series segment.
    void Step(int step, double previous, double level);

    // One whole run from `seed`: the start, then every step. `shown` hears of
    // each level as soon as it is drawn, the start as step 0.
    void Run(std::uint32_t seed, const std::function<void(int step, double level)>& shown = {});

private:
    Canvas& m_curveChart;
    Canvas& m_timeSeries;
    const Curve& m_curve;
    QPoint m_pen;  // where the cobweb's last leg ended
};

}
