/*
 * Draws lines, rectangles, ellipses and text straight into a 32-bit image, using whatever pen,
 * brush and font are set at the time of the call. Shapes are worked out pixel by pixel without
 * antialiasing and pass through Fill, which drops pixels outside the image; text goes through
 * QPainter instead. MoveTo and LineTo share a current position. An operation that draws or resizes
 * ends by calling the changed callback, if one is set, once rather than per pixel.
 */
#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tolvane {

namespace {

// a / b rounded to the nearest integer, ties upwards; b > 0.
int RoundedQuotient(int a, int b)
{
    int twice = 2 * a + b;
    int denominator = 2 * b;
    int quotient = twice / denominator;
    // Division truncates towards zero, so a negative inexact quotient is lowered by one to get the
    // floor: -5/3 gives -7/6, cut to -1, then -2.
    if (twice % denominator != 0 && twice < 0)
        --quotient;
    return quotient;
}

// Puts the corners of a rectangle in order: x1 <= x2 and y1 <= y2.
void OrderCorners(int& x1, int& y1, int& x2, int& y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

}

Canvas::Canvas(QSize size, QRgb background)
    : m_image(size, QImage::Format_RGB32)
{
    m_image.fill(background);
}

QRgb Canvas::Pixel(int x, int y) const
{
    // Unlike Fill, this checks no bounds, so the point must lie inside the image.
    return m_image.pixel(x, y) | 0xff000000u;
}

void Canvas::Resize(QSize size)
{
    if (size == m_image.size())
        return;
    QImage resized(size, QImage::Format_RGB32);
    // Newly exposed area takes the current brush colour, not the constructor's background; old
    // pixels keep their place at the top left.
    resized.fill(brush.color);
    QPainter painter(&resized);
    painter.drawImage(0, 0, m_image);
    painter.end();
    m_image = resized;
    Changed();
}

void Canvas::Fill(int x, int y, QRgb color)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = color;
}

void Canvas::Stamp(int x, int y)
{
    // The pen is a square reaching right and down from the point, not centred on it.
    for (int dy = 0; dy < pen.width; ++dy)
        for (int dx = 0; dx < pen.width; ++dx)
            Fill(x + dx, y + dy, pen.color);
}

void Canvas::Changed()
{
    if (changed)
        changed();
}

void Canvas::MoveTo(int x, int y)
{
    m_position = { x, y };
}

void Canvas::LineTo(int x, int y)
{
    const int dx = x - m_position.x();
    const int dy = y - m_position.y();
    // One step per pixel along the longer axis: (0, 0) to (4, 2) stamps (0, 0), (1, 1), (2, 1) and
    // (3, 2).
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // The end pixel is left out, so a line of zero length draws nothing.
    for (int i = 0; i < steps; ++i)
        Stamp(m_position.x() + RoundedQuotient(dx * i, steps), m_position.y() + RoundedQuotient(dy * i, steps));
    m_position = { x, y };
    Changed();
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    OrderCorners(x1, y1, x2, y2);
    // Special case: clip first, so that a huge rectangle costs only the image.
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, m_image.width());
    const int bottom = std::min(y2, m_image.height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // Distance to the nearest edge, 0 on the outermost pixels. It uses the unclipped
            // corners, so no border appears where the image cuts the rectangle off.
            int ring = std::min({ x - x1, y - y1, x2 - 1 - x, y2 - 1 - y });
            Fill(x, y, ring < pen.width ? pen.color : brush.color);
        }
    }
    Changed();
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    OrderCorners(x1, y1, x2, y2);
    const int width = x2 - x1;
    const int height = y2 - y1;
    if (width <= 0 || height <= 0)
        return;

    // Inside test on pixel centres, in units of half pixels to stay exact:
    // ((2x + 1 - w)/w)^2 + ((2y + 1 - h)/h)^2 <= 1.
    auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        long long u = 2LL * x + 1 - width;
        long long v = 2LL * y + 1 - height;
        long long w2 = 1LL * width * width;
        long long h2 = 1LL * height * height;
        // The test multiplied through by w²h² to avoid division. In a 4 by 4 box the corner gives
        // 288 > 256, outside; its neighbour gives 160, inside.
        return u * u * h2 + v * v * w2 <= w2 * h2;
    };

    // Distance of each inside pixel from the outside, in 4-neighbour steps,
    // found by peeling rings off: ring 0 touches the outside.
    std::vector<int> ring(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
    auto at = [&](int x, int y) -> int& { return ring[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; };
    auto ringOf = [&](int x, int y) { return (x < 0 || y < 0 || x >= width || y >= height) ? -2 : at(x, y); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            at(x, y) = inside(x, y) ? 0 : -2;
    // In the grid, -2 is outside, 0 inside but unpeeled, and n > 0 peeled in pass n. Each pass
    // counts earlier rings as outside, so the border grows inwards by one pixel.
    for (int level = 0; level < pen.width; ++level) {
        std::vector<std::pair<int, int>> peeled;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) != 0)
                    continue;
                auto outside = [&](int nx, int ny) { int r = ringOf(nx, ny); return r == -2 || (r > 0 && r <= level); };
                if (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1))
                    peeled.emplace_back(x, y);
            }
        }
        for (auto [x, y] : peeled)
            at(x, y) = level + 1;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = at(x, y);
            if (r == -2)
                continue;
            Fill(x1 + x, y1 + y, r > 0 ? pen.color : brush.color);
        }
    }
    Changed();
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    QFont qfont(font.family);
    qfont.setPixelSize(font.pixelSize);
    qfont.setStyleStrategy(QFont::NoAntialias);
    QFontMetrics metrics(qfont);
    QPainter painter(&m_image);
    // The box behind the text is filled first, as wide as the text's advance and one font height
    // tall; y is its top, hence the ascent added for the baseline.
    painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), QColor::fromRgb(brush.color));
    painter.setFont(qfont);
    painter.setPen(QColor::fromRgb(font.color));
    painter.drawText(x, y + metrics.ascent(), text);
    painter.end();
    Changed();
}

}
