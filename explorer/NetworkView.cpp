/*
 * Shows the model's network at one step and lets the user zoom, pan and click nodes. SetPlaces
 * supplies the layout and SetStep the states; Draw gathers both with the model's graph into a
 * picture for DrawNetworkPicture. Place maps layout to pixels through m_zoom and m_pan, and both
 * drawing and NodeAt use it, so what is hit is what is seen. While m_autoFit holds, the view
 * chooses its own zoom; the user's first zoom or pan ends that until new places arrive.
 */
#include "NetworkView.h"

#include "charts/NetworkPicture.h"
#include "graph/Layout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tolvane::explorer {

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
    return NetworkTakingPartColour();
}

QColor NetworkView::HighlightColour()
{
    return NetworkHighlightColour();
}

void NetworkView::SetPlaces(std::optional<std::vector<graph::Point>> places, bool circle)
{
    m_places = std::move(places);
    m_circle = circle;
    m_zoom = 1;
    m_pan = {};
    m_hover.reset();
    m_autoFit = true;
    // Comes last because it reads the places, the circle flag and m_autoFit set above.
    FitToClicks();
    update();
}

// Keeps the state so that repaints need not replay the changes. Call it again after the model's
// run changes, even for the same step.
void NetworkView::SetStep(int step)
{
    m_step = step;
    m_state = m_model.Pictured() ? m_model.StateAt(step) : std::vector<std::uint8_t> {};
    update();
}

// In a square of 600, 400 nodes get 0.35 * 600 / 20 = 10.5 pixels. On a circle they get about 1.9,
// since the ring's length is shared by all of them; the 28 is Place's margin on both sides.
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

// The whole picture ignores the zoom. On screen a fitted radius of 2 at zoom 10 stops at 12, not
// 20, before the lower bound of ClickableRadius applies.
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
    // A width under 10 means the widget has no real size yet; resizeEvent tries again.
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
        // Undoes Place's mapping so that the first held node, or node 0 without any, lands in the
        // centre.
        m_pan = -(Place(focus, size(), true) - centre) * m_zoom;
    }
    update();
}

// Needs places to be set. In a square of 628, half is 300, so x = 0.5 lies 150 right of the
// centre, and 300 right at zoom 2 without pan.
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

// Compares squared distances over all nodes, with 3 pixels of grace around the drawn radius. Of
// nodes equally near, the last one wins.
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
    // What the picture shows now; charts/NetworkPicture draws it.
    NetworkPicture picture;
    if (m_model.Ready()) {
        const Adjacency& graph = m_model.Graph();
        if (!m_model.Pictured()) {
            picture.message = tr("%1 nodes: too many to draw one by one (at most %2). The share taking part over time and the thresholds stay.")
                                  .arg(graph.Nodes())
                                  .arg(NetworkModel::MostPictured);
        } else if (!m_places || m_places->size() != graph.Nodes()) {
            picture.message = tr("Laying out the network …");
        } else {
            picture.graph = &graph;
            picture.places.reserve(graph.Nodes());
            for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
                picture.places.push_back(Place(node, size, whole));
            picture.radius = Radius(size, whole);
            picture.held.assign(graph.Nodes(), false);
            for (std::uint32_t node : m_model.Held())
                picture.held[node] = true;
            // The kept state may still be of a graph of another size, until SetStep is called;
            // then it is replayed here.
            picture.state = m_state.size() == graph.Nodes() ? m_state : m_model.StateAt(m_step);
            // The hovered node may no longer exist once the graph has shrunk.
            if (!whole && m_hover && *m_hover < graph.Nodes())
                picture.hover = m_hover;
            picture.legend = !whole;
            picture.takingPart = tr("taking part");
            picture.notTaking = tr("not");
            picture.seed = tr("seed");
            // A node's ties lie between its offset and the next: offsets 12 and 15 make 3 ties.
            if (picture.hover)
                picture.note = tr("node %1: %2 ties").arg(*m_hover).arg(graph.offsets[*m_hover + 1] - graph.offsets[*m_hover]);
            else if (!whole && m_zoom > 1.01)
                picture.note = tr("zoomed in (0: the whole network)");
        }
    }
    // Nothing yet: the white ground alone.
    DrawNetworkPicture(painter, size, picture);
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
    // The ratio below uses the clamped zoom, so at either limit the picture does not creep. From
    // zoom 1 to 2 about a point 100 right of the centre, the pan becomes 100 - 200 = -100.
    const double zoom = std::clamp(m_zoom * factor, 1.0, 40.0);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The point under `about` stays where it is.
    m_pan = about - centre - (about - centre - m_pan) * (zoom / m_zoom);
    m_zoom = zoom;
    // The clamp returns exactly 1 at its lower end, so the comparison holds and the network is
    // centred again.
    if (m_zoom == 1)
        m_pan = {};
    update();
}

void NetworkView::wheelEvent(QWheelEvent* event)
{
    // As a power, turns up and back down cancel out; a usual notch of 120 zooms by about 1.2.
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
    // Without a press the pointer only hovers, and a repaint is asked for only when the node under
    // it changes.
    if (!m_pressed) {
        const auto node = NodeAt(event->position());
        if (node != m_hover) {
            m_hover = node;
            update();
        }
        return;
    }
    // Up to 4 pixels of tremor still make a click. Once set, the flag holds until the next press,
    // even if the pointer returns.
    if ((event->position() - *m_pressed).manhattanLength() > 4)
        m_dragged = true;
    // At zoom 1 nothing moves, but the drag still keeps the release from counting as a click.
    if (m_dragged && m_zoom > 1) {
        m_autoFit = false;
        m_pan += event->position() - m_lastMouse;
        update();
    }
    // Updated on every move, so the first pan after the tremor limit does not jump.
    m_lastMouse = event->position();
}

void NetworkView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before the signal, so that whoever handles the click finds the press ended.
    m_pressed.reset();
    if (!m_dragged)
        if (const auto node = NodeAt(event->position()))
            emit nodeClicked(*node);
}

void NetworkView::keyPressEvent(QKeyEvent* event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    // These keys change the view without Zoom, so they must end the automatic fit themselves, or
    // the next resize would undo them.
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
        // The picture moves right to uncover what lies on the left, by 40 pixels at any zoom.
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
    // No move event follows once the pointer is outside, so the highlight would otherwise stay.
    if (m_hover) {
        m_hover.reset();
        update();
    }
    QWidget::leaveEvent(event);
}

void NetworkView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fits anew to the changed size, unless the user has already chosen a view.
    FitToClicks();
}

}
