#include "ScanPlot.h"

#include "LiveCharts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

constexpr int Width = 800;
constexpr int Height = 500;
constexpr int Left = 70;
constexpr int Right = 24;
constexpr int Top = 40;
constexpr int Bottom = 60;

}

QImage DrawScanPlot(const std::vector<ScanPoint>& points, std::size_t values, const QString& variable, const QString& title, int scale)
{
    QImage picture(Width * scale, Height * scale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    double low = points.empty() ? 0 : points.front().value;
    double high = points.empty() ? 1 : points.back().value;
    for (const auto& point : points) {
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    if (high <= low)
        high = low + 1;
    const QRectF area(Left, Top, Width - Left - Right, Height - Top - Bottom);
    auto x = [&](double value) { return area.left() + (value - low) / (high - low) * area.width(); };
    auto y = [&](double level) { return area.bottom() - level / 100 * area.height(); };

    // Grid and ticks.
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    for (int level = 0; level <= 100; level += 10)
        painter.drawLine(QPointF(area.left(), y(level)), QPointF(area.right(), y(level)));
    const double step = NiceStep(high - low, 8);
    for (double tick = std::ceil(low / step) * step; tick <= high + step * 1e-9; tick += step)
        painter.drawLine(QPointF(x(tick), area.top()), QPointF(x(tick), area.bottom()));

    // The band between the quartiles and the median, for random crowds.
    QPainterPath band, median;
    bool anyBand = false;
    for (const auto& point : points) {
        if (!point.q75)
            continue;
        const QPointF top(x(point.value), y(*point.q75));
        if (!anyBand)
            band.moveTo(top);
        else
            band.lineTo(top);
        anyBand ? median.lineTo(x(point.value), y(*point.median)) : median.moveTo(x(point.value), y(*point.median));
        anyBand = true;
    }
    if (anyBand) {
        for (auto point = points.rbegin(); point != points.rend(); ++point)
            if (point->q25)
                band.lineTo(x(point->value), y(*point->q25));
        band.closeSubpath();
        painter.fillPath(band, QColor(120, 160, 230, 90));
        painter.setPen(QPen(QColor(30, 70, 170), 1.5));
        painter.drawPath(median);
    }

    // Every level reached, the darker the more crowds reached it.
    painter.setPen(Qt::NoPen);
    const double radius = std::max(values, points.size()) > 2000 ? 1.2 : 2.2;
    for (const auto& point : points) {
        for (const auto& [level, share] : point.levels) {
            painter.setBrush(QColor(190, 20, 20, static_cast<int>(40 + 215 * std::clamp(share, 0.0, 1.0))));
            painter.drawEllipse(QPointF(x(point.value), y(level)), radius, radius);
        }
    }

    // Axes, numbers and titles.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    for (int level = 0; level <= 100; level += 10) {
        const QString text = QString::number(level);
        painter.drawLine(QPointF(area.left() - 4, y(level)), QPointF(area.left(), y(level)));
        painter.drawText(QPointF(area.left() - 8 - metrics.horizontalAdvance(text), y(level) + metrics.capHeight() / 2), text);
    }
    for (double tick = std::ceil(low / step) * step; tick <= high + step * 1e-9; tick += step) {
        const QString text = QString::number(std::abs(tick) < step * 1e-9 ? 0.0 : tick, 'g', 10);
        painter.drawLine(QPointF(x(tick), area.bottom()), QPointF(x(tick), area.bottom() + 4));
        painter.drawText(QPointF(x(tick) - metrics.horizontalAdvance(text) / 2, area.bottom() + 8 + metrics.ascent()), text);
    }
    painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(variable) / 2, Height - 14), variable);
    const QString levelTitle = QStringLiteral("level the runs settle at (%)");
    painter.save();
    painter.translate(18, area.center().y() + metrics.horizontalAdvance(levelTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, metrics.ascent() - 4), levelTitle);
    painter.restore();
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QPointF(Left, 24), title);
    return picture;
}

}
