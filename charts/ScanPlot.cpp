/*
 * Draws a scan, a set of runs and a region of cells through one shared Frame, which holds the
 * output (an image or an SVG buffer), the painter on it and the mapping from values to the plot
 * area. The drawing functions go the same way: find or take the range, build the Frame, paint the
 * shading if there is some, call Grid, paint the marks and hand over to Finish. Finish has to come
 * last, since it ends the painter. Marks are placed in a space of 800 × 500 units that the painter
 * enlarges by the scale.
 */
#include "ScanPlot.h"

#include "LiveCharts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolvane {

namespace {

// In units before scaling. With the top at 40 the plot area is 706 × 400; pictures with a legend
// row start at 62 and get 378 up.
constexpr int Width = 800;
constexpr int Height = 500;
constexpr int Left = 70;
constexpr int Right = 24;
constexpr int Top = 40;
constexpr int Bottom = 60;

const QColor WindowColour(205, 235, 205);
const QColor GlobalColour(20, 130, 50);
const QColor TheoryColour(120, 40, 150);

}

namespace {

// The frame both pictures share: white, anti-aliased, `scale` times 800 × 500,
// the level 0 … 100 % up and a number across from `low` to `high`.
class Frame {
public:
    // Up from `bottom` to `top` by `upStep` (the level 0 … 100 % by 10, unless
    // another number is drawn up).
    // Drawn into an image, or into `svg` as an SVG document when given (the
    // same strokes at the same places, the image then left empty).
    Frame(int scale, double low, double high, int top, double bottom = 0, double upper = 100, double upStep = 10, QByteArray* svg = nullptr)
        : picture(svg ? QImage() : QImage(Width * scale, Height * scale, QImage::Format_RGB32))
        , low(low)
        , high(high > low ? high : low + 1)
        , bottom(bottom)
        , upper(upper > bottom ? upper : bottom + 1)
        , upStep(upStep)
        , area(Left, top, Width - Left - Right, Height - top - Bottom)
        , step(NiceStep(this->high - low, 8))
    {
        if (svg) {
            buffer.setBuffer(svg);
            vector.setOutputDevice(&buffer);
            vector.setSize(QSize(Width * scale, Height * scale));
            vector.setResolution(96);  // a CSS pixel a pixel: shown at the PNG's size
            vector.setViewBox(QRect(0, 0, Width * scale, Height * scale));
            painter.begin(&vector);
            painter.fillRect(QRect(0, 0, Width * scale, Height * scale), Qt::white);
        } else {
            // A new QImage holds uninitialised pixels, so it is filled before the first stroke.
            picture.fill(Qt::white);
            painter.begin(&picture);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        font.setPixelSize(13);
        painter.setFont(font);
    }

    // Nothing is clamped, so a value outside the range lands outside the plot area. The
    // constructor widens an empty range, which keeps the divisor above zero: a scan of the single
    // value 5 gets 5 … 6.
    double X(double value) const { return area.left() + (value - low) / (high - low) * area.width(); }
    // Flipped, as the painter's y grows downwards: with the area from 40 to 440, level 25 of 0 …
    // 100 lands at 440 − 0.25 × 400 = 340.
    double Y(double level) const { return area.bottom() - (level - bottom) / (upper - bottom) * area.height(); }
    // The i-th tick up, and how many there are.
    double UpTick(int i) const { return bottom + i * upStep; }
    // The small addition saves a last tick that rounding would lose: 0.3 / 0.1 is
    // 2.9999999999999996 in doubles and would floor to 2. The final 1 counts the tick at `bottom`,
    // so 0 … 100 by 10 has 11.
    int UpTicks() const { return static_cast<int>(std::floor((upper - bottom) / upStep + 1e-9)) + 1; }

    void Grid()
    {
        // Called after the shading and before the marks, so that the lines show over the first and
        // under the second.
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        for (int i = 0; i < UpTicks(); ++i)
            painter.drawLine(QPointF(area.left(), Y(UpTick(i))), QPointF(area.right(), Y(UpTick(i))));
        // Starts at the first multiple of the step not below `low`: 0.2 for a low of 0.13 and a
        // step of 0.1. Repeated addition drifts, so the tolerance keeps a last tick a hair above
        // `high`. Finish repeats this loop for the numbers; change both together.
        for (double tick = std::ceil(low / step) * step; tick <= high + step * 1e-9; tick += step)
            painter.drawLine(QPointF(X(tick), area.top()), QPointF(X(tick), area.bottom()));
    }

    // Axes, tick numbers, the axes' titles and the picture's title.
    QImage Finish(const QString& across, const QString& up, const QString& title)
    {
        const QFontMetricsF metrics(font);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.bottomLeft(), area.topLeft());
        for (int i = 0; i < UpTicks(); ++i) {
            const double level = UpTick(i);
            const QString text = QString::number(level, 'g', 10);
            painter.drawLine(QPointF(area.left() - 4, Y(level)), QPointF(area.left(), Y(level)));
            painter.drawText(QPointF(area.left() - 8 - metrics.horizontalAdvance(text), Y(level) + metrics.capHeight() / 2), text);
        }
        for (double tick = std::ceil(low / step) * step; tick <= high + step * 1e-9; tick += step) {
            // Drift can leave a tiny remainder where 0 is meant, which would be printed as such,
            // so it is snapped to 0. Ten digits hide it elsewhere: 0.30000000000000004 prints as
            // 0.3.
            const QString text = QString::number(std::abs(tick) < step * 1e-9 ? 0.0 : tick, 'g', 10);
            painter.drawLine(QPointF(X(tick), area.bottom()), QPointF(X(tick), area.bottom() + 4));
            painter.drawText(QPointF(X(tick) - metrics.horizontalAdvance(text) / 2, area.bottom() + 8 + metrics.ascent()), text);
        }
        painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(across) / 2, Height - 14), across);
        painter.save();
        // The origin goes half the text's width below the area's middle; after the quarter turn
        // the text runs upwards from there and so is centred. Without the restore the picture's
        // title would be turned too.
        painter.translate(18, area.center().y() + metrics.horizontalAdvance(up) / 2);
        painter.rotate(-90);
        painter.drawText(QPointF(0, metrics.ascent() - 4), up);
        painter.restore();
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QPointF(Left, 24), title);
        // Ending the painter completes the SVG text in the caller's byte array and lets go of the
        // image before it is returned.
        painter.end();
        return picture;
    }

    // The order matters: members are destroyed in reverse, so the painter goes before the image,
    // buffer and generator it may draw on, and `step` is computed from `low` and `high`, which
    // must be set before it.
    QImage picture;
    QBuffer buffer;
    QSvgGenerator vector;
    QPainter painter;
    QFont font { QStringLiteral("DejaVu Sans") };
    double low, high;
    double bottom, upper, upStep;
    QRectF area;
    double step;
};

}

QImage DrawScanPlot(const std::vector<ScanPoint>& points, std::size_t values, const QString& variable, const QString& title, int scale,
    std::optional<std::pair<double, double>> window, QByteArray* svg)
{
    // Only a start: the loop finds the true least and greatest, whatever the order of the points.
    // No points give an axis of 0 … 1.
    double low = points.empty() ? 0 : points.front().value;
    double high = points.empty() ? 1 : points.back().value;
    for (const auto& point : points) {
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    const bool global = std::any_of(points.begin(), points.end(), [](const ScanPoint& point) { return point.global.has_value(); });
    const bool theory = std::any_of(points.begin(), points.end(), [](const ScanPoint& point) { return point.theoryPossible.has_value(); });
    // A scan over graphs has a legend row between the title and the plot.
    Frame frame(scale, low, high, global || theory ? Top + 22 : Top, 0, 100, 10, svg);
    QPainter& painter = frame.painter;
    const QRectF& area = frame.area;
    auto x = [&](double value) { return frame.X(value); };
    auto y = [&](double level) { return frame.Y(level); };

    // The theory's window: as computed where it is known, otherwise every
    // value where it allows global cascades, shaded to halfway to its
    // neighbours.
    if (theory && window) {
        // Cut to the scanned range so that the shading stays inside the axes: a window of 0.1 …
        // 0.4 over a scan of 0.2 … 0.6 is shaded from 0.2 to 0.4. A window wholly outside fails
        // the test below.
        const double from = std::max(low, window->first), to = std::min(high, window->second);
        if (from < to)
            painter.fillRect(QRectF(QPointF(x(from), area.top()), QPointF(x(to), area.bottom())), WindowColour);
    } else if (theory) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!points[i].theoryPossible.value_or(false))
                continue;
            // With points at 0.1, 0.2 and 0.3 of which only 0.2 is allowed, 0.15 … 0.25 is shaded.
            // The first and last points stop at their own value on the outer side. Unlike the
            // range, this needs the points in ascending order.
            const double from = i > 0 ? (points[i - 1].value + points[i].value) / 2 : points[i].value;
            const double to = i + 1 < points.size() ? (points[i].value + points[i + 1].value) / 2 : points[i].value;
            painter.fillRect(QRectF(QPointF(x(from), area.top()), QPointF(x(to), area.bottom())), WindowColour);
        }
    }
    frame.Grid();
    // The band between the quartiles and the median, for random crowds.
    QPainterPath band, median;
    // The band's outline runs along the upper quartiles from first to last and then back along the
    // lower ones, so that closing it gives one ring. A point with an upper quartile must have a
    // median too, as it is read unchecked.
    bool anyBand = false;
    for (const auto& point : points) {
        if (!point.q75)
            continue;
        const QPointF top(x(point.value), y(*point.q75));
        if (!anyBand)
            band.moveTo(top);
        else
            band.lineTo(top);
        anyBand ? median.lineTo(x(point.value), y(*point.median)) : median.moveTo(x(point.value), y(*point.median));
        anyBand = true;
    }
    if (anyBand) {
        for (auto point = points.rbegin(); point != points.rend(); ++point)
            if (point->q25)
                band.lineTo(x(point->value), y(*point->q25));
        band.closeSubpath();
        painter.fillPath(band, QColor(120, 160, 230, 90));
        painter.setPen(QPen(QColor(30, 70, 170), 1.5));
        painter.drawPath(median);
    }

    // Every level reached, the darker the more crowds reached it.
    painter.setPen(Qt::NoPen);
    // `values` counts as well, since points gathered by column are fewer than the values scanned:
    // 800 points from 5000 values still get the small dots.
    const double radius = std::max(values, points.size()) > 2000 ? 1.2 : 2.2;
    for (const auto& point : points) {
        for (const auto& [level, share] : point.levels) {
            // Opacity starts at 40, so that a level few crowds reached still shows; a share of 0.5
            // gives 147, a share of 1 the full 255.
            painter.setBrush(QColor(190, 20, 20, static_cast<int>(40 + 215 * std::clamp(share, 0.0, 1.0))));
            painter.drawEllipse(QPointF(x(point.value), y(level)), radius, radius);
        }
    }

    // The share of global cascades, and the final level the theory expects
    // from the scan's seeds (for a single seed, 0 outside the window).
    const auto line = [&](auto value, bool breakAtWindow = false) {
        // `drawing` tells whether the next level continues the stroke or starts a new one. A point
        // without a level ends the stroke, which leaves a gap instead of a bridge across it.
        QPainterPath path;
        bool drawing = false;
        std::optional<bool> inside;
        for (const auto& point : points) {
            const std::optional<double> level = value(point);
            if (!level) {
                drawing = false;
                continue;
            }
            // The theory's level jumps at the window's edge: no ramp across it.
            if (breakAtWindow && inside && point.theoryPossible && *inside != *point.theoryPossible)
                drawing = false;
            inside = point.theoryPossible;
            drawing ? path.lineTo(x(point.value), y(*level)) : path.moveTo(x(point.value), y(*level));
            drawing = true;
        }
        return path;
    };
    // A dot's red brush may still be set, and drawPath would fill the open lines with it.
    painter.setBrush(Qt::NoBrush);
    if (theory) {
        painter.setPen(QPen(TheoryColour, 2, Qt::DashLine));
        painter.drawPath(line([](const ScanPoint& point) { return point.theoryFinal; }, true));
    }
    if (global) {
        painter.setPen(QPen(GlobalColour, 2.5));
        // This share is a fraction, so 0.35 is drawn at 35; the theory's level above is used as a
        // percentage already.
        painter.drawPath(line([](const ScanPoint& point) { return point.global ? std::optional<double>(*point.global * 100) : std::nullopt; }));
    }

    if (global || theory) {
        // What each mark means, in one row under the title.
        struct Entry {
            QString text;
            // Paints a sample of the mark into the box. It may leave its own pen set, so the loop
            // below goes back to black before each text.
            std::function<void(const QRectF&)> swatch;
        };
        std::vector<Entry> entries {
            { QStringLiteral("runs end here"), [&](const QRectF& box) {
                 painter.setPen(Qt::NoPen);
                 painter.setBrush(QColor(190, 20, 20, 200));
                 painter.drawEllipse(box.center(), 2.6, 2.6);
             } },
            { QStringLiteral("median, quartiles"), [&](const QRectF& box) {
                 painter.fillRect(box.adjusted(0, 2, 0, -2), QColor(120, 160, 230, 90));
                 painter.setPen(QPen(QColor(30, 70, 170), 1.5));
                 painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
             } },
        };
        if (global)
            entries.push_back({ QStringLiteral("global cascades (% of runs)"), [&](const QRectF& box) {
                                   painter.setPen(QPen(GlobalColour, 2.5));
                                   painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
                               } });
        if (theory) {
            entries.push_back({ QStringLiteral("theory: window"), [&](const QRectF& box) { painter.fillRect(box, WindowColour); } });
            entries.push_back({ QStringLiteral("theory: final"), [&](const QRectF& box) {
                                   painter.setPen(QPen(TheoryColour, 2, Qt::DashLine));
                                   painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
                               } });
        }
        QFont small = frame.font;
        small.setPixelSize(12);
        painter.setFont(small);
        const QFontMetricsF smallMetrics(small);
        // Moves right by an 18 wide sample, 4 of space, the text and 14 more. The row does not
        // wrap, so the entries together must fit the width.
        double at = Left;
        const double row = area.top() - 14;
        for (const auto& entry : entries) {
            entry.swatch(QRectF(at, row - 6, 18, 12));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(at + 22, row + smallMetrics.capHeight() / 2), entry.text);
            at += 22 + smallMetrics.horizontalAdvance(entry.text) + 14;
        }
        // Finish measures its texts with the frame's font; left at 12 pixels they would be drawn
        // smaller than measured and sit off centre.
        painter.setFont(frame.font);
    }
    return frame.Finish(variable, QStringLiteral("level the runs settle at (%)"), title);
}

QImage DrawSeriesPlot(const std::vector<std::vector<QPointF>>& runs, const QString& title, int scale)
{
    // At least 1, so that no runs, or runs of step 0 alone, still get an axis. Only a run's last
    // point is looked at, so its steps must ascend for the axis to cover them.
    double last = 1;
    for (const auto& run : runs)
        if (!run.empty())
            last = std::max(last, run.back().x());
    Frame frame(scale, 0, last, Top);
    frame.Grid();
    QPainter& painter = frame.painter;
    // One line a run; many runs lighter, so that where they crowd shows.
    const int alpha = runs.size() <= 3 ? 255 : runs.size() <= 20 ? 150
                                                                 : 60;
    painter.setPen(QPen(QColor(30, 70, 170, alpha), runs.size() <= 3 ? 2 : 1.2));
    for (const auto& run : runs) {
        QPainterPath path;
        for (std::size_t i = 0; i < run.size(); ++i) {
            const QPointF at(frame.X(run[i].x()), frame.Y(run[i].y()));
            i == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        painter.drawPath(path);
        // A run of a single step still shows where it stands.
        if (run.size() == 1)
            painter.drawEllipse(QPointF(frame.X(run[0].x()), frame.Y(run[0].y())), 2, 2);
    }
    return frame.Finish(QStringLiteral("step"), QStringLiteral("nodes taking part (%)"), title);
}

QImage DrawRegionPlot(const std::vector<RegionCell>& cells, double low, double high, double bottom, double upper, double upStep,
    const std::vector<std::pair<double, std::pair<double, double>>>& edges, const QString& across, const QString& up, const QString& title, int scale,
    QByteArray* svg)
{
    Frame frame(scale, low, high, Top + 22, bottom, upper, upStep, svg);
    QPainter& painter = frame.painter;
    // Each cell the darker green the more of its runs went global.
    painter.setPen(Qt::NoPen);
    for (const RegionCell& cell : cells) {
        // Blends from white to GlobalColour: a share of 0 stays white, 0.5 gives (137, 192, 152).
        // The legend's samples repeat the formula, so a change here belongs there too.
        const double share = std::clamp(cell.share, 0.0, 1.0);
        const QColor colour(static_cast<int>(255 - share * (255 - GlobalColour.red())), static_cast<int>(255 - share * (255 - GlobalColour.green())),
            static_cast<int>(255 - share * (255 - GlobalColour.blue())));
        // Half the size goes to either side of the centre: 0.3 with a width of 0.1 covers 0.25 …
        // 0.35. Nothing clips the cells, so the range passed in has to cover their full extent and
        // not just their centres.
        painter.fillRect(QRectF(QPointF(frame.X(cell.x - cell.width / 2), frame.Y(cell.y + cell.height / 2)),
                             QPointF(frame.X(cell.x + cell.width / 2), frame.Y(cell.y - cell.height / 2))),
            colour);
    }
    // After the cells, whose solid fill would hide the lines.
    frame.Grid();
    // The theory's window at each row: its two edges as dashed lines.
    painter.setPen(QPen(TheoryColour, 2, Qt::DashLine));
    for (const bool upperEdge : { false, true }) {
        QPainterPath path;
        bool started = false;
        for (const auto& [at, window] : edges) {
            const double edge = upperEdge ? window.second : window.first;
            if (!std::isfinite(edge))
                continue;
            // An edge beyond the range is held at the border: with 0 … 0.5 across, 0.7 is drawn at
            // 0.5. `low` must not be above `high`, as std::clamp requires.
            const QPointF point(frame.X(std::clamp(edge, low, high)), frame.Y(at));
            started ? path.lineTo(point) : path.moveTo(point);
            started = true;
        }
        painter.drawPath(path);
    }
    // The legend, above the plot.
    QFont small = frame.font;
    small.setPixelSize(12);
    painter.setFont(small);
    const QFontMetricsF metrics(small);
    const double row = frame.area.top() - 14;
    double x = Left;
    for (int i = 0; i <= 4; ++i) {
        const double share = i / 4.0;
        painter.fillRect(QRectF(x + i * 12, row - 6, 12, 12),
            QColor(static_cast<int>(255 - share * (255 - GlobalColour.red())), static_cast<int>(255 - share * (255 - GlobalColour.green())),
                static_cast<int>(255 - share * (255 - GlobalColour.blue()))));
    }
    painter.setPen(Qt::black);
    const QString shares = QStringLiteral("global cascades: 0 … 100 % of the runs");
    painter.drawText(QPointF(x + 66, row + metrics.capHeight() / 2), shares);
    x += 66 + metrics.horizontalAdvance(shares) + 18;
    painter.setPen(QPen(TheoryColour, 2, Qt::DashLine));
    painter.drawLine(QPointF(x, row), QPointF(x + 18, row));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 24, row + metrics.capHeight() / 2), QStringLiteral("theory: the window's edges"));
    painter.setFont(frame.font);
    return frame.Finish(across, up, title);
}

}
