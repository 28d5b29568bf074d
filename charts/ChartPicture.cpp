/*
 * Paints the reaction curve and its runs onto two canvases without a window and turns them into
 * images. DrawCharts yields the pair, which then goes either to ComposeCharts for the bare window
 * layout or to ChartsWithAxes for a labelled picture. Both enlarge the finished chart pixels by
 * whole factors; the labels are drawn afterwards at the final size, so they stay smooth while the
 * charts stay blocky.
 */
#include "ChartPicture.h"

#include "platform/gui/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>

namespace tolvane {

// The match is exact, capitals included; other text gives nullopt and leaves the answer to the
// caller.
std::optional<ChartChoice> ChartChoiceNamed(std::string_view name)
{
    if (name == "both")
        return ChartChoice::Both;
    if (name == "curve")
        return ChartChoice::Curve;
    if (name == "series")
        return ChartChoice::Series;
    return std::nullopt;
}

ChartPair DrawCharts(const Curve& curve, const std::vector<std::uint32_t>& seeds)
{
    // Both canvases exist before `plot` below, which draws into them by reference.
    ChartPair charts { Canvas({ ChartWidth, ChartHeight }), Canvas({ ChartWidth, ChartHeight }) };
    PrepareChartCanvas(charts.curveChart);
    PrepareChartCanvas(charts.timeSeries);
    DrawEmptyChart(charts.curveChart, Chart::ReactionCurve, { ChartWidth, ChartHeight });
    DrawEmptyChart(charts.timeSeries, Chart::TimeSeries, { ChartWidth, ChartHeight });
    DrawReactionCurve(charts.curveChart, curve);
    // Created after the curve is drawn, since the cobwebs belong on top of it. With no seeds the
    // charts show the curve and an empty time series.
    RunPlot plot(charts.curveChart, charts.timeSeries, curve);
    for (std::uint32_t seed : seeds)
        plot.Run(seed);
    return charts;
}

QImage ComposeCharts(const ChartPair& charts, ChartChoice choice, int scale)
{
    QImage picture;
    switch (choice) {
    case ChartChoice::Curve:
        picture = charts.curveChart.Image();
        break;
    case ChartChoice::Series:
        picture = charts.timeSeries.Image();
        break;
    // The braces end the painter's life before the picture is scaled and assigned anew below.
    case ChartChoice::Both: {
        // 250 wide and 250 + 14 + 250 = 514 high; at scale 2 the result is 500 × 1028.
        picture = QImage(ChartWidth, ChartHeight + ChartGap + ChartHeight, QImage::Format_RGB32);
        picture.fill(color::BtnFace());
        QPainter painter(&picture);
        painter.drawImage(0, 0, charts.timeSeries.Image());
        painter.drawImage(0, ChartHeight + ChartGap, charts.curveChart.Image());
        break;
    }
    }
    // FastTransformation copies the nearest pixel, which for a whole factor repeats each one
    // unblended.
    if (scale > 1)
        picture = picture.scaled(picture.width() * scale, picture.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return picture;
}

namespace {

// The margin around the charts, in chart pixels before scaling.
constexpr int AxisMarginLeft = 44;
constexpr int AxisMarginRight = 12;
constexpr int AxisMarginTop = 8;
// Room for two rows of text, the tick numbers and the axis title under them.
constexpr int AxisMarginBottom = 34;
constexpr int AxisFontPixels = 10;

// Numbers and titles of one chart whose box stands at `box` (picture
// coordinates, unscaled) in a picture drawn `scale` times larger.
void LabelChart(QPainter& painter, QPoint box, Chart chart, int scale)
{
    // From chart pixels to picture pixels: the box's offset is added before scaling, so both grow
    // together.
    auto at = [&](double x, double y) { return QPointF((box.x() + x) * scale, (box.y() + y) * scale); };
    const QFontMetricsF metrics(painter.font());
    for (int i = 0; i <= 10; ++i) {
        // The vertical axis: levels 0 … 100 %, left of the box.
        const QString level = QString::number(10 * i);
        // Three pixels left of the box; the number is right-aligned to this point and centred on
        // the level by half the height of its capitals.
        const QPointF left = at(-3, LevelY(10 * i));
        painter.drawText(QPointF(left.x() - metrics.horizontalAdvance(level), left.y() + metrics.capHeight() / 2), level);
        // The horizontal axis, below the box: levels in the curve chart,
        // steps 0, 10, … 50 in the time series.
        if (chart == Chart::TimeSeries && i % 2 != 0)
            continue;
        // With odd i skipped, the time series gets 5 · 2 = 10, 5 · 4 = 20 and so on up to 50.
        const QString across = QString::number(chart == Chart::ReactionCurve ? 10 * i : 5 * i);
        const QPointF below = at(chart == Chart::ReactionCurve ? LevelX(10 * i) : StepX(5 * i), ChartHeight + 2);
        painter.drawText(QPointF(below.x() - metrics.horizontalAdvance(across) / 2, below.y() + metrics.ascent()), across);
    }
    const QString title = chart == Chart::ReactionCurve ? QStringLiteral("level taking part (%)") : QStringLiteral("step");
    const QPointF bottom = at(ChartWidth / 2.0, ChartHeight + 2);
    painter.drawText(QPointF(bottom.x() - metrics.horizontalAdvance(title) / 2, bottom.y() + metrics.ascent() + metrics.height()), title);
    const QString vertical = chart == Chart::ReactionCurve ? QStringLiteral("taking part next (%)") : QStringLiteral("taking part (%)");
    painter.save();
    painter.translate(at(-AxisMarginLeft + 4, ChartHeight / 2.0));
    // After the turn, x runs up the picture, so starting at minus half the text's width centres
    // the title on the box's height.
    painter.rotate(-90);
    painter.drawText(QPointF(-metrics.horizontalAdvance(vertical) / 2, metrics.ascent()), vertical);
    painter.restore();
}

}

QImage ChartsWithAxes(const ChartPair& charts, ChartChoice choice, int scale)
{
    std::vector<std::pair<const Canvas*, Chart>> panels;
    if (choice != ChartChoice::Curve)
        panels.emplace_back(&charts.timeSeries, Chart::TimeSeries);
    if (choice != ChartChoice::Series)
        panels.emplace_back(&charts.curveChart, Chart::ReactionCurve);
    const int panelHeight = AxisMarginTop + ChartHeight + AxisMarginBottom;
    // One panel is 44 + 250 + 12 = 306 wide and 8 + 250 + 34 = 292 high; two make 306 × 584 before
    // scaling.
    QImage picture((AxisMarginLeft + ChartWidth + AxisMarginRight) * scale, panelHeight * static_cast<int>(panels.size()) * scale, QImage::Format_RGB32);
    picture.fill(color::White);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    // The font grows with the scale, unlike the charts, whose pixels are repeated.
    font.setPixelSize(AxisFontPixels * scale);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(color::Black));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // The second panel's box starts at 292 + 8 = 300 before scaling.
        const QPoint box(AxisMarginLeft, static_cast<int>(i) * panelHeight + AxisMarginTop);
        QImage chart = panels[i].first->Image();
        if (scale > 1)
            chart = chart.scaled(chart.width() * scale, chart.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawImage(box * scale, chart);
        LabelChart(painter, box, panels[i].second, scale);
    }
    return picture;
}

}
