#pragma once

#include "NetworkModel.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane::explorer {

// The network drawn node by node: nodes taking part in orange, the others
// pale, seeds ringed in black, ties as thin grey lines. The wheel (or + and
// −) zooms about the pointer, dragging (or the arrow keys) pans, 0 shows
// the whole graph again; a click on a node asks to make or unmake it a seed.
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

signals:
    void nodeClicked(std::uint32_t node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF Place(std::uint32_t node, QSizeF size, bool whole) const;
    double Radius(QSizeF size, bool whole) const;
    void Zoom(double factor, QPointF about);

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
};

}
