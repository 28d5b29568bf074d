#include "LiveCharts.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

constexpr double MarginLeft = 52;
constexpr double MarginRight = 14;
constexpr double MarginTop = 28;
constexpr double MarginBottom = 44;

const QColor Ink(30, 30, 40);
const QColor Grid(228, 228, 232);
const QColor CurveColour(200, 30, 30);
const QColor DiagonalColour(40, 40, 120);
const QColor RunColour(20, 130, 40);
const QColor SeriesColour(30, 60, 200);

// Colours of the basins, one a cycle in turn, told apart also by those who
// do not see every colour.
QColor BasinColour(std::size_t cycle)
{
    static const QColor colours[] = { QColor(86, 180, 233), QColor(230, 159, 0), QColor(0, 158, 115), QColor(204, 121, 167), QColor(240, 228, 66),
        QColor(0, 114, 178), QColor(213, 94, 0) };
    return colours[cycle % std::size(colours)];
}

// Steps drawn of run `r` of `count`: the last one as far as shown.
int StepsOf(const std::vector<double>& levels, std::size_t r, std::size_t count, int shownSteps)
{
    const int all = static_cast<int>(levels.size()) - 1;
    return r + 1 == count ? std::min(shownSteps, all) : all;
}

}

double NiceStep(double span, int ticks)
{
    const double rough = std::max(span, 1e-9) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : { 1.0, 2.0, 5.0 })
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

LivePlot::LivePlot(const LiveFrame& frame, QSize size)
    : m_frame(frame)
    , m_area(MarginLeft, MarginTop, size.width() - MarginLeft - MarginRight, size.height() - MarginTop - MarginBottom)
{
}

QPointF LivePlot::At(double x, double y) const
{
    return { m_area.left() + (x - m_frame.xLow) / (m_frame.xHigh - m_frame.xLow) * m_area.width(), m_area.bottom() - y / m_frame.yHigh * m_area.height() };
}

double LivePlot::XAt(double position) const
{
    return m_frame.xLow + (position - m_area.left()) / m_area.width() * (m_frame.xHigh - m_frame.xLow);
}

LivePlot DrawLiveFrame(QPainter& painter, const LiveFrame& frame, QSize size)
{
    const LivePlot plot(frame, size);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    const double yStep = NiceStep(frame.yHigh);
    const double firstX = std::ceil(frame.xLow / frame.xTick) * frame.xTick;
    painter.setPen(QPen(Grid, 1));
    for (double y = 0; y <= frame.yHigh + 1e-9; y += yStep)
        painter.drawLine(plot.At(frame.xLow, y), plot.At(frame.xHigh, y));
    for (double x = firstX; x <= frame.xHigh + 1e-9; x += frame.xTick)
        painter.drawLine(plot.At(x, 0), plot.At(x, frame.yHigh));
    painter.setPen(QPen(Ink, 1));
    painter.drawLine(plot.At(frame.xLow, 0), plot.At(frame.xHigh, 0));
    painter.drawLine(plot.At(frame.xLow, 0), plot.At(frame.xLow, frame.yHigh));
    for (double y = 0; y <= frame.yHigh + 1e-9; y += yStep) {
        const QString text = QString::number(y, 'g', 6);
        const QPointF at = plot.At(frame.xLow, y);
        painter.drawText(QPointF(at.x() - 6 - metrics.horizontalAdvance(text), at.y() + metrics.capHeight() / 2), text);
    }
    for (double x = firstX; x <= frame.xHigh + 1e-9; x += frame.xTick) {
        const QString text = QString::number(std::abs(x) < 1e-9 ? 0.0 : x, 'g', 6);
        const QPointF at = plot.At(x, 0);
        painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) / 2, at.y() + BasinBandHeight + 4 + metrics.ascent()), text);
    }
    painter.drawText(QPointF(plot.Area().center().x() - metrics.horizontalAdvance(frame.xTitle) / 2, size.height() - 6), frame.xTitle);
    painter.save();
    painter.translate(12, plot.Area().center().y() + metrics.horizontalAdvance(frame.yTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, metrics.ascent() - 2), frame.yTitle);
    painter.restore();
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QPointF(MarginLeft, 18), frame.title);
    painter.setFont(font);
    painter.setClipRect(plot.Area().adjusted(-4, -4, 4, BasinBandHeight + 4));
    return plot;
}

double ThresholdsHeight(const CurveChanges& entries, const CurveChanges& exits, std::int64_t members)
{
    std::int64_t most = 1;
    for (std::size_t level = 0; level < entries.size(); ++level)
        most = std::max({ most, entries[level], exits[level] });
    const double percent = 100.0 * static_cast<double>(most) / static_cast<double>(std::max<std::int64_t>(members, 1));
    return std::max(1.0, std::ceil(percent / 5) * 5);
}

void DrawThresholds(QPainter& painter, const LivePlot& plot, const CurveChanges& entries, const CurveChanges& exits, std::int64_t members,
    const ThresholdLegend& legend)
{
    const double count = static_cast<double>(std::max<std::int64_t>(members, 1));
    const QColor entryColour(30, 100, 200, 170), exitColour(220, 110, 20, 170);
    painter.setPen(Qt::NoPen);
    for (int level = 0; level < CurveLevels; ++level) {
        painter.setBrush(entryColour);
        painter.drawRect(QRectF(plot.At(level - 0.4, 100.0 * static_cast<double>(entries[static_cast<std::size_t>(level)]) / count), plot.At(level, 0)));
        painter.setBrush(exitColour);
        painter.drawRect(QRectF(plot.At(level, 100.0 * static_cast<double>(exits[static_cast<std::size_t>(level)]) / count), plot.At(level + 0.4, 0)));
    }
    const QPointF corner = plot.Area().topLeft() + QPointF(plot.Area().width() * 0.62, 8);
    painter.setBrush(entryColour);
    painter.drawRect(QRectF(corner, QSizeF(10, 10)));
    painter.setBrush(exitColour);
    painter.drawRect(QRectF(corner + QPointF(0, 16), QSizeF(10, 10)));
    painter.setPen(Ink);
    painter.drawText(corner + QPointF(14, 9), legend.entries);
    painter.drawText(corner + QPointF(14, 25), legend.exits);
}

void DrawLiveCurve(QPainter& painter, const LivePlot& plot, const Curve& curve, const Equilibria& equilibria, const std::vector<std::vector<double>>& runs,
    int shownSteps, const CurveLegend& legend)
{
    // Basins as bands under the level axis, tipping boundaries as marks.
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(BasinColour(i));
        for (int start : equilibria.cycles[i].basin) {
            const QPointF left = plot.At(start, 0);
            painter.drawRect(QRectF(left.x(), left.y() + 1, plot.At(start + 1, 0).x() - left.x(), BasinBandHeight));
        }
    }
    painter.setPen(QPen(Ink, 1.5, Qt::DashLine));
    for (int boundary : equilibria.tippingBoundaries)
        painter.drawLine(plot.At(boundary, 0) + QPointF(0, BasinBandHeight + 2), plot.At(boundary, 100));

    painter.setPen(QPen(DiagonalColour, 1));
    painter.drawLine(plot.At(0, 0), plot.At(100, 100));
    QPainterPath path(plot.At(0, curve[0]));
    for (int level = 1; level < CurveLevels; ++level)
        path.lineTo(plot.At(level, curve[static_cast<std::size_t>(level)]));
    painter.setPen(QPen(CurveColour, 2.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // Cobwebs: up from the start to the curve, across to the diagonal, …
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto& levels = runs[r];
        const int steps = StepsOf(levels, r, runs.size(), shownSteps);
        painter.setPen(QPen(r + 1 == runs.size() ? RunColour : RunColour.lighter(150), 2));
        QPainterPath web(plot.At(levels[0], 0));
        for (int i = 1; i <= steps; ++i) {
            web.lineTo(plot.At(levels[static_cast<std::size_t>(i - 1)], levels[static_cast<std::size_t>(i)]));
            web.lineTo(plot.At(levels[static_cast<std::size_t>(i)], levels[static_cast<std::size_t>(i)]));
        }
        // A path with a brush would fill the area the cobweb encloses.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(web);
        painter.setBrush(Qt::white);
        painter.drawEllipse(plot.At(levels[0], 0), 3.5, 3.5);
    }

    // Cycles by kind: filled attracting, open isolated, crossed unreached.
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i) {
        const Cycle& cycle = equilibria.cycles[i];
        for (int level : cycle.levels) {
            const QPointF at = plot.At(level, level);
            painter.setPen(QPen(Ink, 1.5));
            painter.setBrush(cycle.kind == CycleKind::Attracting ? BasinColour(i) : QColor(Qt::white));
            painter.drawEllipse(at, 5.5, 5.5);
            if (cycle.kind == CycleKind::Unreached) {
                painter.drawLine(at + QPointF(-4, -4), at + QPointF(4, 4));
                painter.drawLine(at + QPointF(-4, 4), at + QPointF(4, -4));
            }
        }
    }

    // The legend, bottom right, under the diagonal, where rising curves seldom are.
    const QFontMetricsF metrics(painter.font());
    QPointF corner = plot.At(64, 3) - QPointF(0, 3 * (metrics.height() + 2) + 4);
    const std::pair<const QString*, int> entries[] = { { &legend.attracting, 0 }, { &legend.isolated, 1 }, { &legend.unreached, 2 }, { &legend.tipping, 3 } };
    for (const auto& [text, kind] : entries) {
        painter.setPen(QPen(Ink, 1.2, kind == 3 ? Qt::DashLine : Qt::SolidLine));
        painter.setBrush(kind == 0 ? BasinColour(0) : QColor(Qt::white));
        if (kind == 3) {
            painter.drawLine(corner + QPointF(4, -5), corner + QPointF(4, 5));
        } else {
            painter.drawEllipse(corner, 4, 4);
            if (kind == 2)
                painter.drawLine(corner + QPointF(-3, -3), corner + QPointF(3, 3));
        }
        painter.setPen(Ink);
        painter.drawText(corner + QPointF(10, metrics.capHeight() / 2), *text);
        corner += QPointF(0, metrics.height() + 2);
    }
}

void DrawLiveSeries(QPainter& painter, const LivePlot& plot, const std::vector<std::vector<double>>& runs, int shownSteps)
{
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto& levels = runs[r];
        const int steps = StepsOf(levels, r, runs.size(), shownSteps);
        QPainterPath path(plot.At(0, levels[0]));
        for (int i = 1; i <= steps; ++i)
            path.lineTo(plot.At(i, levels[static_cast<std::size_t>(i)]));
        painter.setPen(QPen(r + 1 == runs.size() ? SeriesColour : SeriesColour.lighter(160), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

void DrawStrip(QPainter& painter, const LivePlot& plot, const std::vector<QuantileRow>& rows, double current)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 20, 20));
    for (const auto& row : rows)
        for (int level : row.settling.cycle)
            painter.drawEllipse(plot.At(row.value, level), 2.2, 2.2);
    if (!rows.empty()) {
        painter.setPen(QPen(QColor(30, 60, 200), 2));
        painter.drawLine(plot.At(current, 0), plot.At(current, 100));
    }
}

}
