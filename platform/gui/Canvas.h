#pragma once

#include "Colors.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

namespace tolvane {

// A drawing surface of whole pixels with a pen, a brush, a font and a current
// position, like the canvas of a paint box. Coordinates are pixels from the
// top-left corner; everything is clipped to the image. Nothing is
// anti-aliased, so every pixel drawn is exact and can be tested.
//
// Lines leave out their end pixel: MoveTo(0, 0); LineTo(3, 0) sets (0, 0),
// (1, 0) and (2, 0). A 1-pixel pen sets, for each step along the longer axis,
// the pixel nearest the ideal line (ties to the larger coordinate); a wider
// pen sets a square of width × width pixels at each of those pixels, reaching
// right and down (for width 2, the pixel and its right, lower and lower-right
// neighbours).
class Canvas {
public:
    struct Pen {
        QRgb color = color::Black;
        int width = 1;
    };
    struct Brush {
        QRgb color = color::White;
    };
    struct Font {
        QString family;
        int pixelSize = 12;
        QRgb color = color::Black;
    };

    explicit Canvas(QSize size, QRgb background = color::White);

    Pen pen;
    Brush brush;
    Font font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint Position() const { return m_position; }

    // Fills x1 … x2 - 1 by y1 … y2 - 1 with the brush and outlines it with the pen.
    void Rectangle(int x1, int y1, int x2, int y2);

    // The ellipse inscribed in the rectangle of Rectangle(): a pixel belongs
    // to it when its centre lies inside; its outer ring of pen width is drawn
    // with the pen, the rest filled with the brush.
    void Ellipse(int x1, int y1, int x2, int y2);

    // Writes `text` with its top-left corner at (x, y) in the font, on a
    // background of the brush colour.
    void TextOut(int x, int y, const QString& text);

    QSize Size() const { return m_image.size(); }
    // Changes the size; what fits of the old picture is kept, new parts get
    // the brush colour.
    void Resize(QSize size);

    const QImage& Image() const { return m_image; }
    QRgb Pixel(int x, int y) const;

    // Called after every drawing operation, e.g. to schedule a repaint.
    std::function<void()> changed;

private:
    void Stamp(int x, int y);
    void Fill(int x, int y, QRgb color);
    void Changed();

    QImage m_image;
    QPoint m_position;
};

}
