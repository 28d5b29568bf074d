/*
 * Shows a canvas in a widget: the canvas's change callback schedules a repaint, which copies just
 * the exposed rectangle.
 */
#include "PaintBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace tolvane {

PaintBox::PaintBox(QWidget* parent, QSize size)
    : QWidget(parent)
    , m_canvas(size)
{
    setFixedSize(size);
    // Qt then skips erasing the background, which relies on the canvas image covering the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.changed = [this] { update(); };
}

void PaintBox::SetSize(QSize size)
{
    setFixedSize(size);
    m_canvas.Resize(size);
}

void PaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas.Image(), event->rect());
}

}
