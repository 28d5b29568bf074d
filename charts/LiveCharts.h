#pragma once

#include "model/Analysis.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace tolvane {

// The explorer's charts: anti-aliased, any size, over model data. Each draw
// function takes a painter, the size to fill and the data; texts come from
// the caller, already in the user's language.

// A line of a chart's legend: its mark and what it stands for. An entry
// without a mark is a plain text (a figure written beside the chart).
struct LegendEntry {
    enum class Mark { None,
        Box,
        FilledDot,
        OpenDot,
        CrossedDot,
        DashedLine,
        Line,
        Band };
    Mark mark = Mark::None;
    QColor colour;
    QString text;
};

// The frame of a chart: axes, grid, tick numbers, titles and legend; and
// the mapping of its values into the plot area. The legend sits above the
// plot, beside the title and in as many rows as the width needs, so that it
// never covers data and is never clipped.
struct LiveFrame {
    QString title;
    QString xTitle;
    QString yTitle;
    double xLow = 0;
    double xHigh = 100;
    double xTick = 10;
    double yHigh = 100;
    // Powers of ten across (xLow and xHigh above 0).
    bool logX = false;
    std::vector<LegendEntry> legend {};
    // Fonts, lines and margins grow with it (a projector's presentation mode).
    double scale = 1;
};

class LivePlot {
public:
    LivePlot(const LiveFrame& frame, QSize size);

    const QRectF& Area() const { return m_area; }
    QPointF At(double x, double y) const;
    // The value across at a horizontal position, for clicks.
    double XAt(double position) const;
    double Scale() const { return m_frame.scale; }
    // Whether the title had to be shortened to fit (it wraps first, on up
    // to three lines), and the lines it is written on.
    bool TitleElided() const { return m_titleElided; }
    const QStringList& TitleLines() const { return m_title; }
    const QStringList& XTitleLines() const { return m_xTitle; }
    // The ticks across and up, thinned until no two numbers touch, and
    // where the numbers under the axis stand.
    std::vector<double> XTicks() const;
    std::vector<double> YTicks() const;
    std::vector<QRectF> XTickLabels() const;
    // Where the legend's entries stand: above the plot, inside the chart.
    std::vector<QRectF> LegendRects() const;

private:
    friend LivePlot DrawLiveFrame(QPainter& painter, const LiveFrame& frame, QSize size);
    LiveFrame m_frame;
    QRectF m_area;
    // The legend's rows: each entry's place, left to right.
    std::vector<QPointF> m_legendAt;
    // Each entry's text on its lines.
    std::vector<QStringList> m_legendLines;
    QStringList m_title;
    // The title across the foot, on one line or two.
    QStringList m_xTitle;
    bool m_titleElided = false;
};

// The font the charts write with, at a frame's scale.
QFont LiveFont(double scale);

// Draws the frame and returns the plot; what follows is clipped to the plot
// area and the band under its axis.
LivePlot DrawLiveFrame(QPainter& painter, const LiveFrame& frame, QSize size);

// The height of the band under the level axis that shows the basins.
inline constexpr double BasinBandHeight = 7;

// Members in percent by entry threshold and by exit threshold, side by side,
// in the colours of ThresholdColours.
void DrawThresholds(QPainter& painter, const LivePlot& plot, const CurveChanges& entries, const CurveChanges& exits, std::int64_t members);
struct ThresholdColours {
    static QColor Entries();
    static QColor Exits();
};
// The histogram's height in percent, rounded up to five.
double ThresholdsHeight(const CurveChanges& entries, const CurveChanges& exits, std::int64_t members);

// The curve over the diagonal, the basins as bands, the tipping boundaries
// as dashed marks, the cycles by kind and the cobwebs of `runs` (the last
// one drawn up to `shownSteps`) over everything. Marks closer than their
// size are drawn as one, with their count beside it ("×2"), where it covers
// no mark and no other count; a count with no free side is left out.
// `placed`, when given, receives the marks' boxes and the counts' boxes.
struct CurveMarkPlaces {
    std::vector<QRectF> marks, counts;
};
void DrawLiveCurve(QPainter& painter, const LivePlot& plot, const Curve& curve, const Equilibria& equilibria, const std::vector<std::vector<double>>& runs,
    int shownSteps, CurveMarkPlaces* placed = nullptr);
// The legend of that chart, with these texts: attracting, isolated and
// unreached cycles, tipping boundary, basin.
std::vector<LegendEntry> CurveLegend(const QString& attracting, const QString& isolated, const QString& unreached, const QString& tipping,
    const QString& basin);

// The colour of cycle `index` of `equilibria` and of its basin: the lowest
// attracting cycle is always blue and the highest always orange, the others
// between them take the next colours from below, so that a cycle keeps its
// colour while the numbers move and others come and go.
QColor CycleColour(const Equilibria& equilibria, std::size_t index);

// The runs step by step, the last one up to `shownSteps`.
void DrawLiveSeries(QPainter& painter, const LivePlot& plot, const std::vector<std::vector<double>>& runs, int shownSteps);

// The cycles reached at each value of a scan, and the current value marked
// (with its number written at the top), also where no row is.
void DrawStrip(QPainter& painter, const LivePlot& plot, const std::vector<QuantileRow>& rows, double current, const QString& currentText);

// Random crowds: the share of crowds (in percent) by the level they settle at.
void DrawCrowds(QPainter& painter, const LivePlot& plot, const RandomRow& row);
// The histogram's height in percent, rounded up to five.
double CrowdsHeight(const RandomRow& row);

// Round numbers for about `ticks` ticks over a span: 1, 2 or 5 times a
// power of ten.
double NiceStep(double span, int ticks = 6);

}
