#pragma once

#include "platform/gui/Canvas.h"

#include <QWidget>

namespace tolvane {

// A fixed-size box that shows its canvas. Drawing is retained: the canvas
// keeps its picture, and every paint of the window shows it again.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    PaintBox(QWidget* parent, QSize size);

    Canvas& canvas() { return m_canvas; }
    const Canvas& canvas() const { return m_canvas; }

    // Sets the box's size; the canvas follows.
    void SetSize(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Canvas m_canvas;
};

}
