/*
 * Paints a bar chart of answer counts and a network of names round a circle, both with the
 * caller's QPainter. Each of the two drawing functions saves the painter, moves its origin to the
 * corner of its area and restores it at the end, so the coordinates in between are local to the
 * area. ClassNodeCentre alone decides where a node stands, in the same local coordinates, and the
 * ties and the discs both go through it. Nothing is kept between calls.
 */
#include "charts/ClassCharts.h"

#include <QFontMetrics>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tolvane {

void DrawAnswerBars(QPainter& painter, const QRect& area, const QFont& font, const QString& title, const std::vector<AnswerBar>& bars, const QColor& base,
    const QColor& ink)
{
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), base);
    const QFontMetrics metrics(font);
    const int areaWidth = area.width(), areaHeight = area.height();
    const int top = metrics.height() + 6;
    const int bottom = areaHeight - metrics.height() - 6;
    painter.setPen(ink);
    painter.drawText(QRect(6, 2, areaWidth - 12, metrics.height()), Qt::AlignLeft, title);
    // Starts at 1, so that a class without answers divides by 1 below and gets bars of no height.
    int most = 1;
    for (const AnswerBar& bar : bars)
        most = std::max(most, bar.count);
    const double width = (areaWidth - 12.0) / static_cast<double>(bars.size());
    const bool narrow = width < metrics.horizontalAdvance(QStringLiteral("100")) + 6;
    painter.drawLine(6, bottom, areaWidth - 6, bottom);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = 6 + width * static_cast<double>(i);
        // One line of text is held back above the tallest bar for its count. With 100 pixels left
        // over and a highest count of 20, a count of 5 gives 25 pixels.
        const double height = (bottom - top - metrics.height()) * bars[i].count / static_cast<double>(most);
        painter.fillRect(QRectF(x + 2, bottom - height, width - 4, height), QColor(29, 78, 216));
        if (bars[i].count > 0)
            painter.drawText(QRectF(x, bottom - height - metrics.height(), width, metrics.height()), Qt::AlignHCenter, QString::number(bars[i].count));
        // Where the ticks would run together, every other one; the last
        // ("never") kept inside the widget.
        if (narrow && i % 2 == 1 && i + 1 != bars.size())
            continue;
        // Only past ten bars is the last tick set flush with the right edge; its own text width
        // then decides the box, not the bar's.
        const bool last = i + 1 == bars.size() && bars.size() > 10;
        const QRectF tick = last ? QRectF(areaWidth - 6 - metrics.horizontalAdvance(bars[i].tick) - 2, bottom + 2, metrics.horizontalAdvance(bars[i].tick) + 2, metrics.height())
                                 : QRectF(x - 4, bottom + 2, width + 8, metrics.height());
        painter.drawText(tick, last ? Qt::AlignRight : Qt::AlignHCenter, bars[i].tick);
    }
    painter.restore();
}

QPointF ClassNodeCentre(double width, double height, std::uint32_t node, std::size_t nodes)
{
    // The 28 pixels leave room for a name above the topmost node: its box starts 26 pixels over
    // the centre.
    const double radius = std::min(width, height) / 2.0 - 28;
    // Node 0 stands at the top and the others follow clockwise: of 4 nodes, node 1 is at the far
    // right. The lower bound of 1 avoids a division by zero for an empty class.
    const double angle = 2 * M_PI * node / std::max<double>(1, static_cast<double>(nodes));
    return { width / 2.0 + radius * std::sin(angle), height / 2.0 - radius * std::cos(angle) };
}

void DrawClassNetwork(QPainter& painter, const QRect& area, const std::vector<std::string>& names, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ties,
    const std::vector<std::uint32_t>& seeds, const std::vector<std::uint8_t>& final, const QColor& base, const QColor& ink)
{
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), base);
    const auto centre = [&](std::uint32_t node) { return ClassNodeCentre(area.width(), area.height(), node, names.size()); };
    painter.setPen(QPen(QColor(120, 120, 120), 1.5));
    // Ties go first, so that the filled discs cover their ends.
    for (const auto& [from, to] : ties)
        painter.drawLine(centre(from), centre(to));
    for (std::uint32_t node = 0; node < names.size(); ++node) {
        const bool seed = std::find(seeds.begin(), seeds.end(), node) != seeds.end();
        // `final` may be shorter than `names`, or empty; a node beyond its end counts as not
        // taking part. A seed stays red whatever `final` says.
        const bool in = node < final.size() && final[node];
        painter.setPen(QPen(ink, 1));
        painter.setBrush(seed ? QColor(208, 0, 0) : in ? QColor(29, 78, 216)
                                                       : QColor(255, 255, 255));
        const QPointF at = centre(node);
        painter.drawEllipse(at, 8, 8);
        if (names.size() <= 60)
            painter.drawText(QRectF(at.x() - 60, at.y() - 26, 120, 16), Qt::AlignHCenter, QString::fromStdString(names[node]));
    }
    painter.restore();
}

}
