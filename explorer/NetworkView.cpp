#include "NetworkView.h"
#include "graph/Layout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tolvane::explorer {

namespace {

const QColor Resting(200, 212, 228);
const QColor Tie(170, 170, 170);

}

NetworkView::NetworkView(const NetworkModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    // The node under the pointer shows its ties.
    setMouseTracking(true);
}

QColor NetworkView::TakingPartColour()
{
    return QColor(232, 120, 20);
}

QColor NetworkView::HighlightColour()
{
    return QColor(25, 90, 210);
}

void NetworkView::SetPlaces(std::optional<std::vector<graph::Point>> places, bool circle)
{
    m_places = std::move(places);
    m_circle = circle;
    m_zoom = 1;
    m_pan = {};
    m_hover.reset();
    m_autoFit = true;
    FitToClicks();
    update();
}

void NetworkView::SetStep(int step)
{
    m_step = step;
    m_state = m_model.Pictured() ? m_model.StateAt(step) : std::vector<std::uint8_t> {};
    update();
}

double NetworkView::FittedRadius(QSizeF size) const
{
    const double nodes = std::max<double>(1, m_model.Ready() ? m_model.Graph().Nodes() : 1);
    const double side = std::min(size.width(), size.height());
    // Nodes share the picture's area; never larger than a coin.
    double radius = std::min(0.35 * side / std::sqrt(nodes), 12.0);
    // Round a circle the room between two nodes is its length shared out.
    if (m_circle)
        radius = std::min(0.42 * 3.14159265358979 * (side - 28) / nodes, radius);
    return std::max(radius, 0.5);
}

double NetworkView::Radius(QSizeF size, bool whole) const
{
    const double fitted = FittedRadius(size);
    if (whole)
        return std::max(fitted, 1.5);
    // Zoomed in, nodes grow with the room between them, up to a coin; on
    // screen never below what a pointer hits.
    return std::max(ClickableRadius, std::min(fitted * m_zoom, std::max(fitted, 12.0)));
}

void NetworkView::FitToClicks()
{
    if (!m_autoFit || !m_places || !m_model.Pictured() || m_places->size() != m_model.Graph().Nodes() || width() < 10)
        return;
    const double fitted = FittedRadius(size());
    m_zoom = 1;
    m_pan = {};
    if (fitted < ClickableRadius) {
        // Room for a node and a gap as wide as it beside it.
        m_zoom = std::min(40.0, 1.5 * ClickableRadius / fitted);
        const std::uint32_t focus = m_model.Held().empty() ? 0 : m_model.Held().front();
        const QPointF centre(width() / 2.0, height() / 2.0);
        m_pan = -(Place(focus, size(), true) - centre) * m_zoom;
    }
    update();
}

QPointF NetworkView::Place(std::uint32_t node, QSizeF size, bool whole) const
{
    const graph::Point& point = (*m_places)[node];
    const double margin = 14;
    const double half = std::max(1.0, std::min(size.width(), size.height()) / 2 - margin);
    const QPointF centre(size.width() / 2, size.height() / 2);
    const QPointF at = centre + QPointF(point.x * half, point.y * half);
    return whole ? at : centre + (at - centre) * m_zoom + m_pan;
}

QPointF NetworkView::PlaceOf(std::uint32_t node) const
{
    return Place(node, size(), false);
}

std::optional<std::uint32_t> NetworkView::NodeAt(QPointF at) const
{
    if (!m_places || !m_model.Pictured() || m_places->size() != m_model.Graph().Nodes())
        return std::nullopt;
    const double radius = Radius(size(), false) + 3;
    std::optional<std::uint32_t> nearest;
    double best = radius * radius;
    for (std::uint32_t node = 0; node < m_places->size(); ++node) {
        const QPointF d = PlaceOf(node) - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= best) {
            best = distance;
            nearest = node;
        }
    }
    return nearest;
}

void NetworkView::Draw(QPainter& painter, QSizeF size, bool whole) const
{
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto say = [&](const QString& text) {
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(QPointF(10, 10), size - QSizeF(20, 20)), Qt::AlignCenter | Qt::TextWordWrap, text);
    };
    if (!m_model.Ready())
        return;
    const Adjacency& graph = m_model.Graph();
    if (!m_model.Pictured()) {
        say(tr("%1 nodes: too many to draw one by one (at most %2). The share taking part over time and the thresholds stay.")
                .arg(graph.Nodes())
                .arg(NetworkModel::MostPictured));
        return;
    }
    if (!m_places || m_places->size() != graph.Nodes()) {
        say(tr("Laying out the network …"));
        return;
    }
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
                ties.moveTo(Place(node, size, whole));
                ties.lineTo(Place(graph.seenBy[i], size, whole));
            }
    painter.drawPath(ties);
    const double radius = Radius(size, whole);
    // The node under the pointer: its ties in full, its neighbours ringed.
    std::vector<bool> near(graph.Nodes(), false);
    const bool hovering = !whole && m_hover && *m_hover < graph.Nodes();
    if (hovering) {
        painter.setPen(QPen(HighlightColour(), 2));
        const QPointF from = Place(*m_hover, size, whole);
        for (std::uint64_t i = graph.offsets[*m_hover]; i < graph.offsets[*m_hover + 1]; ++i) {
            painter.drawLine(from, Place(graph.seenBy[i], size, whole));
            near[graph.seenBy[i]] = true;
        }
    }
    std::vector<bool> held(graph.Nodes(), false);
    for (std::uint32_t node : m_model.Held())
        held[node] = true;
    const std::vector<std::uint8_t> state = m_state.size() == graph.Nodes() ? m_state : m_model.StateAt(m_step);
    const QRectF shown = QRectF(QPointF(0, 0), size).adjusted(-radius - 4, -radius - 4, radius + 4, radius + 4);
    // Seeds, the node under the pointer and its neighbours last, on top of
    // the others.
    std::vector<std::uint32_t> order(graph.Nodes());
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
        order[node] = node;
    std::stable_partition(order.begin(), order.end(), [&](std::uint32_t node) { return !held[node] && !near[node] && !(hovering && node == *m_hover); });
    for (std::uint32_t node : order) {
        const QPointF at = Place(node, size, whole);
        if (!shown.contains(at))
            continue;
        painter.setBrush(state[node] ? TakingPartColour() : Resting);
        painter.setPen(held[node] ? QPen(Qt::black, std::max(2.0, radius / 2.5)) : QPen(QColor(90, 90, 90), 0.6));
        painter.drawEllipse(at, radius, radius);
        if (held[node]) {
            // A seed: a black centre besides its ring, whatever its colour.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(at, radius / 2.8, radius / 2.8);
        }
        if (hovering && (near[node] || node == *m_hover)) {
            painter.setPen(QPen(HighlightColour(), 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at, radius + 2.5, radius + 2.5);
        }
    }
    if (whole)
        return;
    // What the marks mean, and where the pointer is.
    QFont font = painter.font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.9));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double x = 6;
    const double y = size.height() - 8;
    // On a pale band of their own, over whatever nodes lie there.
    const QColor band(255, 255, 255, 215);
    painter.fillRect(QRectF(0, y - metrics.ascent() - 4, size.width(), metrics.height() + 8), band);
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
    mark(TakingPartColour(), false, tr("taking part"));
    mark(Resting, false, tr("not"));
    mark(Resting, true, tr("seed"));
    QString note;
    if (hovering)
        note = tr("node %1: %2 ties").arg(*m_hover).arg(graph.offsets[*m_hover + 1] - graph.offsets[*m_hover]);
    else if (m_zoom > 1.01)
        note = tr("zoomed in (0: the whole network)");
    if (!note.isEmpty()) {
        const QRectF room = QRectF(4, 2, size.width() - 8, 2 * metrics.height() + 6);
        painter.fillRect(painter.boundingRect(room.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note).adjusted(-3, -1, 3, 1), band);
        painter.setPen(QColor(60, 60, 70));
        painter.drawText(QRectF(6, 4, size.width() - 12, 2 * metrics.height() + 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
    }
}

void NetworkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter, size(), false);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(40, 110, 220), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void NetworkView::Zoom(double factor, QPointF about)
{
    m_autoFit = false;
    const double zoom = std::clamp(m_zoom * factor, 1.0, 40.0);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The point under `about` stays where it is.
    m_pan = about - centre - (about - centre - m_pan) * (zoom / m_zoom);
    m_zoom = zoom;
    if (m_zoom == 1)
        m_pan = {};
    update();
}

void NetworkView::wheelEvent(QWheelEvent* event)
{
    Zoom(std::pow(1.0015, event->angleDelta().y()), event->position());
    event->accept();
}

void NetworkView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = event->position();
        m_lastMouse = event->position();
        m_dragged = false;
    }
}

void NetworkView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        const auto node = NodeAt(event->position());
        if (node != m_hover) {
            m_hover = node;
            update();
        }
        return;
    }
    if ((event->position() - *m_pressed).manhattanLength() > 4)
        m_dragged = true;
    if (m_dragged && m_zoom > 1) {
        m_autoFit = false;
        m_pan += event->position() - m_lastMouse;
        update();
    }
    m_lastMouse = event->position();
}

void NetworkView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed.reset();
    if (!m_dragged)
        if (const auto node = NodeAt(event->position()))
            emit nodeClicked(*node);
}

void NetworkView::keyPressEvent(QKeyEvent* event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_0)
        m_autoFit = false;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Zoom(1.25, centre);
        break;
    case Qt::Key_Minus:
        Zoom(0.8, centre);
        break;
    case Qt::Key_0:
        m_zoom = 1;
        m_pan = {};
        update();
        break;
    case Qt::Key_Left:
        m_pan += QPointF(40, 0);
        update();
        break;
    case Qt::Key_Right:
        m_pan -= QPointF(40, 0);
        update();
        break;
    case Qt::Key_Up:
        m_pan += QPointF(0, 40);
        update();
        break;
    case Qt::Key_Down:
        m_pan -= QPointF(0, 40);
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void NetworkView::leaveEvent(QEvent* event)
{
    if (m_hover) {
        m_hover.reset();
        update();
    }
    QWidget::leaveEvent(event);
}

void NetworkView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitToClicks();
}

}
