#pragma once

#include "explorers/NetworkModel.h"
#include "graph/Layout.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane::explorer {

// The network drawn node by node: nodes taking part in orange, the others
// pale, seeds ringed in black with a black centre, ties as light grey
// lines under them. Nodes are never drawn smaller than a pointer can hit:
// where the whole graph would make them smaller, the picture opens zoomed
// in on the first seed. The node under the pointer is named and its ties
// and neighbours are drawn in blue. The wheel (or + and −) zooms about the
// pointer, dragging (or the arrow keys) pans, 0 shows the whole graph
// again; a click on a node asks to make or unmake it a seed.
class NetworkView : public QWidget {
    Q_OBJECT
public:
    explicit NetworkView(const NetworkModel& model, QWidget* parent = nullptr);

    // Places for the model's nodes, each number in −1 … 1, or none while
    // they are being computed; `circle`: evenly round a circle, so that the
    // nodes are drawn no larger than the room between them.
    void SetPlaces(std::optional<std::vector<graph::Point>> places, bool circle = false);
    bool HasPlaces() const { return m_places.has_value(); }
    // The step whose states are shown.
    void SetStep(int step);
    int Step() const { return m_step; }

    // The node drawn nearest to `at` (widget pixels), within its circle.
    std::optional<std::uint32_t> NodeAt(QPointF at) const;
    // Where node `node` is drawn, in widget pixels.
    QPointF PlaceOf(std::uint32_t node) const;

    // The picture at `size` pixels, for export, without zoom or pan.
    void Draw(QPainter& painter, QSizeF size, bool whole) const;

    static QColor TakingPartColour();
    static QColor HighlightColour();
    // The smallest radius a node is drawn with on screen (pixels).
    static constexpr double ClickableRadius = 4;
    double NodeRadius() const { return Radius(size(), false); }
    double ZoomShown() const { return m_zoom; }
    // The node under the pointer, whose ties are shown.
    std::optional<std::uint32_t> Hovered() const { return m_hover; }

signals:
    void nodeClicked(std::uint32_t node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF Place(std::uint32_t node, QSizeF size, bool whole) const;
    // The radius that keeps the whole graph's nodes apart, and the one
    // drawn (at least ClickableRadius on screen).
    double FittedRadius(QSizeF size) const;
    double Radius(QSizeF size, bool whole) const;
    void Zoom(double factor, QPointF about);
    // Zoomed in on the first seed far enough for nodes to be told apart,
    // where the whole graph crowds them.
    void FitToClicks();

    const NetworkModel& m_model;
    std::optional<std::vector<graph::Point>> m_places;
    bool m_circle = false;
    std::vector<std::uint8_t> m_state;
    int m_step = 0;
    double m_zoom = 1;
    QPointF m_pan;  // pixels
    std::optional<QPointF> m_pressed;
    QPointF m_lastMouse;
    bool m_dragged = false;
    // Until the reader zooms or pans, the picture keeps itself clickable.
    bool m_autoFit = true;
    std::optional<std::uint32_t> m_hover;
};

}
