/*
 * Paints a graph of nodes and ties with a given painter, entirely from the NetworkPicture it is
 * handed. Later layers cover earlier ones: white ground, ties, the hovered node's ties, nodes,
 * then the legend and the note. A message replaces all of that but the ground. The two public
 * colours serve both the nodes and the legend's samples, so the two agree.
 */
#include "charts/NetworkPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace tolvane {

namespace {

const QColor Resting(200, 212, 228);
const QColor Tie(170, 170, 170);

}

QColor NetworkTakingPartColour()
{
    return QColor(232, 120, 20);
}

QColor NetworkHighlightColour()
{
    return QColor(25, 90, 210);
}

// The places, held and state lists are read by node number without a bounds check, so each needs
// an entry for every node of the graph. The painter is not saved or restored: its pen, brush, font
// and antialiasing hint stay changed for the caller.
void DrawNetworkPicture(QPainter& painter, QSizeF size, const NetworkPicture& picture)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto say = [&](const QString& text) {
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(QPointF(10, 10), size - QSizeF(20, 20)), Qt::AlignCenter | Qt::TextWordWrap, text);
    };
    if (!picture.message.isEmpty()) {
        say(picture.message);
        return;
    }
    if (!picture.graph)
        return;
    const Adjacency& graph = *picture.graph;
    // Ties first, under the nodes, light enough to leave the nodes seen; a
    // dense graph's ties fade more.
    const double ends = static_cast<double>(graph.EdgeEnds());
    QColor tie = Tie;
    tie.setAlpha(ends > 8000 ? 45 : ends > 2000 ? 80
                                                : 130);
    painter.setPen(QPen(tie, ends > 8000 ? 0.5 : 0.8));
    QPainterPath ties;
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
        for (std::uint64_t i = graph.offsets[node]; i < graph.offsets[node + 1]; ++i)
            if (graph.directed || node < graph.seenBy[i]) {
                // An undirected tie is drawn only from its lower-numbered end: 3–7 is added at
                // node 3 and passed over at node 7. Directed ties are all added.
                ties.moveTo(picture.places[node]);
                ties.lineTo(picture.places[graph.seenBy[i]]);
            }
    painter.drawPath(ties);
    const double radius = picture.radius;
    // The node under the pointer: its ties in full, its neighbours ringed.
    std::vector<bool> near(graph.Nodes(), false);
    // A hover index past the last node counts as no hover; every later use of the index relies on
    // this test.
    const bool hovering = picture.hover && *picture.hover < graph.Nodes();
    if (hovering) {
        painter.setPen(QPen(NetworkHighlightColour(), 2));
        const QPointF from = picture.places[*picture.hover];
        for (std::uint64_t i = graph.offsets[*picture.hover]; i < graph.offsets[*picture.hover + 1]; ++i) {
            painter.drawLine(from, picture.places[graph.seenBy[i]]);
            near[graph.seenBy[i]] = true;
        }
    }
    const std::vector<bool>& held = picture.held;
    const std::vector<std::uint8_t>& state = picture.state;
    // Nodes whose centre is outside this rectangle are skipped. The margin keeps partly visible
    // ones: the highlight ring reaches radius + 2.5 plus half its pen, 3.75 beyond the node,
    // within the 4 allowed.
    const QRectF shown = QRectF(QPointF(0, 0), size).adjusted(-radius - 4, -radius - 4, radius + 4, radius + 4);
    // Seeds, the node under the pointer and its neighbours last, on top of
    // the others.
    std::vector<std::uint32_t> order(graph.Nodes());
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
        order[node] = node;
    // Plain nodes move to the front and so are painted first; within both groups the order by
    // number holds, so overlaps don't change between repaints.
    std::stable_partition(order.begin(), order.end(), [&](std::uint32_t node) { return !held[node] && !near[node] && !(hovering && node == *picture.hover); });
    for (std::uint32_t node : order) {
        const QPointF at = picture.places[node];
        if (!shown.contains(at))
            continue;
        painter.setBrush(state[node] ? NetworkTakingPartColour() : Resting);
        // A seed's ring grows with the node but is at least 2 wide: radius 10 gives 4, radius 4
        // gives 2 rather than 1.6.
        painter.setPen(held[node] ? QPen(Qt::black, std::max(2.0, radius / 2.5)) : QPen(QColor(90, 90, 90), 0.6));
        painter.drawEllipse(at, radius, radius);
        if (held[node]) {
            // A seed: a black centre besides its ring, whatever its colour.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(at, radius / 2.8, radius / 2.8);
        }
        if (hovering && (near[node] || node == *picture.hover)) {
            painter.setPen(QPen(NetworkHighlightColour(), 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at, radius + 2.5, radius + 2.5);
        }
    }
    if (!picture.legend)
        return;
    // What the marks mean, and where the pointer is.
    QFont font = painter.font();
    // A font sized in pixels reports a point size of -1, which ends up as 7 here.
    font.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.9));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double x = 6;
    const double y = size.height() - 8;
    // On a pale band of their own, over whatever nodes lie there.
    const QColor band(255, 255, 255, 215);
    painter.fillRect(QRectF(0, y - metrics.ascent() - 4, size.width(), metrics.height() + 8), band);
    // Each call moves x past its own text, so the order of the calls is the order from left to
    // right.
    const auto mark = [&](const QColor& fill, bool seed, const QString& text) {
        painter.setPen(seed ? QPen(Qt::black, 2) : QPen(QColor(90, 90, 90), 0.6));
        painter.setBrush(fill);
        painter.drawEllipse(QPointF(x + 5, y - metrics.ascent() / 2 + 1), 4.5, 4.5);
        if (seed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(QPointF(x + 5, y - metrics.ascent() / 2 + 1), 1.6, 1.6);
        }
        painter.setPen(QColor(60, 60, 70));
        painter.drawText(QPointF(x + 13, y), text);
        x += 13 + metrics.horizontalAdvance(text) + 12;
    };
    mark(NetworkTakingPartColour(), false, picture.takingPart);
    mark(Resting, false, picture.notTaking);
    mark(Resting, true, picture.seed);
    const QString& note = picture.note;
    if (!note.isEmpty()) {
        const QRectF room = QRectF(4, 2, size.width() - 8, 2 * metrics.height() + 6);
        // Measured with the same left edge, width and flags as the drawing below, so the text
        // wraps alike and the band fits it.
        painter.fillRect(painter.boundingRect(room.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note).adjusted(-3, -1, 3, 1), band);
        painter.setPen(QColor(60, 60, 70));
        painter.drawText(QRectF(6, 4, size.width() - 12, 2 * metrics.height() + 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
    }
}

}
