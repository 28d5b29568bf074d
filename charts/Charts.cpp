/*
 * Draws the two fixed-size pixel charts with pen and brush calls on a Canvas. Colours and widths
 * stay set on the canvas between calls, so each function sets what it needs and the order of calls
 * matters: the empty chart wipes the box, the curve goes over it, and runs go over the curve.
 * RunPlot carries the end of the last cobweb leg from step to step, so Start must come before the
 * first Step; Run does the whole sequence from a seed.
 */
#include "Charts.h"

#include "model/Simulation.h"
#include "platform/gui/Colors.h"
#include "platform/gui/Fonts.h"

#include <cmath>

namespace tolvane {

namespace {

constexpr int W = ChartWidth;
constexpr int H = ChartHeight;
constexpr int M = ChartMargin;
// Ticks 0 to 10, 20 pixels apart, cover the 200 pixels of an axis, one for each 10 %.
constexpr int TickCount = 11;
constexpr int TickSpacing = 20;
constexpr int TickLength = 3;
constexpr int TitleFontSize = 15;
constexpr int MarkerRadius = 2;

const char* TitleOf(Chart chart)
{
    return chart == Chart::ReactionCurve ? "Reaction Curve" : "% of members";
}

void Line(Canvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

void Marker(Canvas& canvas, QPoint centre)
{
    canvas.Ellipse(centre.x() - MarkerRadius, centre.y() - MarkerRadius, centre.x() + MarkerRadius, centre.y() + MarkerRadius);
}

}

// Floor plus fraction, independent of the processor's rounding mode: 13.5 has the odd whole part
// 13 and goes up to 14. The result must fit an int.
int RoundHalfEven(double value)
{
    double whole = std::floor(value);
    double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<int>(whole);
}

// Level 50 gives 100 + 25 = 125.
int LevelX(double level)
{
    return RoundHalfEven(2 * level) + M;
}

// Pixels count downwards, so level 0 lies at 225 and level 100 at 25.
int LevelY(double level)
{
    return H - M - RoundHalfEven(2 * level);
}

int StepX(int step)
{
    return 4 * step + M;
}

void PrepareChartCanvas(Canvas& canvas)
{
    canvas.font.family = PGothicFamily;
}

void DrawEmptyChart(Canvas& canvas, Chart chart, QSize windowSize)
{
    canvas.brush.color = color::Window();
    canvas.pen.color = color::Window();
    canvas.Rectangle(0, 0, windowSize.width(), windowSize.height());

    canvas.font.color = color::Navy;
    canvas.font.pixelSize = TitleFontSize;
    canvas.TextOut(W / 2 - 50, 2, QString::fromLatin1(TitleOf(chart)));

    canvas.pen.color = color::Black;
    Line(canvas, M, M, M, H - M);
    Line(canvas, M, H - M, W - M, H - M);

    for (int i = 0; i < TickCount; ++i) {
        const int b = TickSpacing * i;
        // The time series has tick marks on its vertical axis alone.
        if (chart == Chart::ReactionCurve)
            Line(canvas, b + M, H - M, b + M, H - M + TickLength);
        Line(canvas, M, H - M - b, M - TickLength, H - M - b);
    }

    if (chart == Chart::ReactionCurve) {
        canvas.pen.color = color::Navy;
        // From (25, 225) to (225, 25): x + y is 250 along it, which RunPlot::Step relies on.
        Line(canvas, M, H - M, W - M, M);
    }
}

void DrawReactionCurve(Canvas& canvas, const Curve& curve)
{
    canvas.pen.color = color::Red;
    canvas.pen.width = 2;
    // For whole levels, 2 · i + M equals LevelX(i).
    for (int i = 1; i < CurveLevels; ++i)
        Line(canvas, 2 * (i - 1) + M, LevelY(curve[i - 1]), 2 * i + M, LevelY(curve[i]));
    canvas.pen.width = 1;
    canvas.pen.color = color::Window();
}

RunPlot::RunPlot(Canvas& curveChart, Canvas& timeSeries, const Curve& curve)
    : m_curveChart(curveChart)
    , m_timeSeries(timeSeries)
    , m_curve(curve)
{
}

void RunPlot::Start(double start)
{
    m_curveChart.pen.color = color::Green;
    m_curveChart.brush.color = color::White;
    const QPoint axis { LevelX(start), H - M };
    m_pen = { axis.x(), LevelY(m_curve[static_cast<std::size_t>(start)]) };
    Line(m_curveChart, axis.x(), axis.y(), m_pen.x(), m_pen.y());
    Marker(m_curveChart, axis);
    // Set after the start marker is drawn, so that one stays white and the end marker in Step is
    // filled green.
    m_curveChart.brush.color = color::Green;
}

// Continues from m_pen, so steps must come in order. With the pen at y = 125 the horizontal leg
// ends at x = 250 - 125 = 125.
void RunPlot::Step(int step, double previous, double level)
{
    // Across to the diagonal: because W = H, x = W - y lies on it.
    QPoint diagonal { W - m_pen.y(), m_pen.y() };
    Line(m_curveChart, m_pen.x(), m_pen.y(), diagonal.x(), diagonal.y());
    // Up or down to the curve at the new level, at the diagonal's x.
    m_pen = { diagonal.x(), LevelY(m_curve[static_cast<std::size_t>(level)]) };
    Line(m_curveChart, diagonal.x(), diagonal.y(), m_pen.x(), m_pen.y());
    if (step == StepCount) {
        Marker(m_curveChart, m_pen);
        m_curveChart.brush.color = color::Window();
    }

    m_timeSeries.pen.color = color::Blue;
    m_timeSeries.pen.width = 2;
    // This segment joins the real levels, while the cobweb above uses the curve's entry at the
    // truncated level.
    Line(m_timeSeries, StepX(step - 1), LevelY(previous), StepX(step), LevelY(level));
    m_timeSeries.pen.color = color::Window();
    m_timeSeries.pen.width = 1;
}

// Each level is computed from the one before through NextLevel, so the same curve and seed give
// the same run.
void RunPlot::Run(std::uint32_t seed, const std::function<void(int, double)>& shown)
{
    double level = StartLevel(seed);
    if (shown)
        shown(0, level);
    Start(level);
    for (int step = 1; step <= StepCount; ++step) {
        const double previous = level;
        level = NextLevel(m_curve, previous);
        Step(step, previous, level);
        if (shown)
            shown(step, level);
    }
}

}
