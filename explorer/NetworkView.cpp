#include "NetworkView.h"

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
    setMouseTracking(false);
}

QColor NetworkView::TakingPartColour()
{
    return QColor(232, 120, 20);
}

void NetworkView::SetPlaces(std::optional<std::vector<graph::Point>> places, bool circle)
{
    m_places = std::move(places);
    m_circle = circle;
    m_zoom = 1;
    m_pan = {};
    update();
}

void NetworkView::SetStep(int step)
{
    m_step = step;
    m_state = m_model.Pictured() ? m_model.StateAt(step) : std::vector<std::uint8_t> {};
    update();
}

double NetworkView::Radius(QSizeF size, bool whole) const
{
    const double nodes = std::max<double>(1, m_model.Ready() ? m_model.Graph().Nodes() : 1);
    const double side = std::min(size.width(), size.height());
    // Nodes share the picture's area; never smaller than a dot nor larger
    // than a coin.
    double radius = std::clamp(0.35 * side / std::sqrt(nodes), 1.5, 12.0);
    // Round a circle the room between two nodes is its length shared out.
    if (m_circle)
        radius = std::clamp(0.42 * 3.14159265358979 * (side - 28) / nodes, 1.0, radius);
    return whole ? radius : radius * std::sqrt(m_zoom);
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
    // Ties first, under the nodes; a dense graph's ties fade.
    const double ends = static_cast<double>(graph.EdgeEnds());
    QColor tie = Tie;
    tie.setAlpha(ends > 8000 ? 60 : ends > 2000 ? 110 : 180);
    painter.setPen(QPen(tie, ends > 8000 ? 0.5 : 1.0));
    QPainterPath ties;
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
        for (std::uint64_t i = graph.offsets[node]; i < graph.offsets[node + 1]; ++i)
            if (graph.directed || node < graph.seenBy[i]) {
                ties.moveTo(Place(node, size, whole));
                ties.lineTo(Place(graph.seenBy[i], size, whole));
            }
    painter.drawPath(ties);
    const double radius = Radius(size, whole);
    std::vector<bool> held(graph.Nodes(), false);
    for (std::uint32_t node : m_model.Held())
        held[node] = true;
    const std::vector<std::uint8_t> state = m_state.size() == graph.Nodes() ? m_state : m_model.StateAt(m_step);
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node) {
        const QPointF at = Place(node, size, whole);
        painter.setBrush(state[node] ? TakingPartColour() : Resting);
        painter.setPen(held[node] ? QPen(Qt::black, std::max(1.5, radius / 3)) : QPen(QColor(90, 90, 90), 0.6));
        painter.drawEllipse(at, radius, radius);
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
    if (!m_pressed)
        return;
    if ((event->position() - *m_pressed).manhattanLength() > 4)
        m_dragged = true;
    if (m_dragged && m_zoom > 1) {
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

}
