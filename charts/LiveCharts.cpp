/*
 * Lays out and paints the live charts, with sizes in units that the frame's scale multiplies. A
 * LivePlot measures the title, legend and axis title of a LiveFrame and leaves the rest of the
 * picture as the plot area; At and XAt then convert between values and pixels. DrawLiveFrame
 * builds that plot, paints all that surrounds the data, clips the painter and returns the plot.
 * The curve, series, strip, crowd and threshold functions draw through it afterwards, and must
 * come second because DrawLiveFrame fills the whole picture white.
 */
#include "LiveCharts.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

// Margins before scaling. The left one holds the level numbers and the upright title, the bottom
// one the basin band, the tick numbers and one line of axis title.
constexpr double MarginLeft = 52;
constexpr double MarginRight = 14;
constexpr double MarginBottom = 44;

const QColor Ink(30, 30, 40);
const QColor Grid(228, 228, 232);
const QColor CurveColour(200, 30, 30);
const QColor DiagonalColour(40, 40, 120);
const QColor RunColour(20, 130, 40);
const QColor SeriesColour(30, 60, 200);
const QColor StripColour(190, 20, 20);
const QColor CurrentColour(30, 60, 200);
const QColor CrowdsColour(0, 114, 178);

// Told apart also by those who do not see every colour.
const QColor LowColour(0, 114, 178);
const QColor HighColour(230, 159, 0);
// For attracting cycles between the lowest and the highest; CycleColour starts over from the first
// when there are more than five.
const QColor MiddleColours[] = { QColor(0, 158, 115), QColor(204, 121, 167), QColor(86, 180, 233), QColor(213, 94, 0), QColor(240, 228, 66) };

// Steps drawn of run `r` of `count`: the last one as far as shown.
int StepsOf(const std::vector<double>& levels, std::size_t r, std::size_t count, int shownSteps)
{
    // Entry 0 is the start, so 21 levels make 20 steps. Only the last run is cut to `shownSteps`;
    // earlier runs are drawn whole.
    const int all = static_cast<int>(levels.size()) - 1;
    return r + 1 == count ? std::min(shownSteps, all) : all;
}

// The width a legend entry takes: its mark, its text and a gap.
double EntryWidth(const LegendEntry& entry, const QFontMetricsF& metrics, double scale)
{
    // The 15 is the offset at which DrawLiveFrame starts the text after a mark, and the 10 the gap
    // to the next entry, which LegendRects takes off again. Change them together.
    return (entry.mark == LegendEntry::Mark::None ? 0 : 15 * scale) + metrics.horizontalAdvance(entry.text) + 10 * scale;
}

void DrawLegendMark(QPainter& painter, const LegendEntry& entry, QPointF centre, double scale)
{
    using Mark = LegendEntry::Mark;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Ink, 1.2 * scale));
    const double r = 4 * scale;
    switch (entry.mark) {
    case Mark::None:
        break;
    case Mark::Box:
        painter.setPen(Qt::NoPen);
        painter.setBrush(entry.colour);
        painter.drawRect(QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)));
        break;
    case Mark::FilledDot:
        painter.setBrush(entry.colour);
        painter.drawEllipse(centre, r, r);
        break;
    case Mark::OpenDot:
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, r, r);
        break;
    case Mark::CrossedDot:
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, r, r);
        painter.drawLine(centre + QPointF(-0.75 * r, -0.75 * r), centre + QPointF(0.75 * r, 0.75 * r));
        break;
    case Mark::DashedLine:
        // An entry without a colour of its own, as CurveLegend makes for the tipping boundaries,
        // falls back to the ink.
        painter.setPen(QPen(entry.colour.isValid() ? entry.colour : Ink, 1.5 * scale, Qt::DashLine));
        painter.drawLine(centre + QPointF(0, -1.4 * r), centre + QPointF(0, 1.4 * r));
        break;
    case Mark::Line:
        painter.setPen(QPen(entry.colour, 2 * scale));
        painter.drawLine(centre + QPointF(-1.5 * r, 0), centre + QPointF(1.5 * r, 0));
        break;
    case Mark::Band:
        // Two colours side by side: a band takes the colour of its cycle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(LowColour);
        painter.drawRect(QRectF(centre + QPointF(-1.5 * r, -0.8 * r), QSizeF(1.5 * r, 1.6 * r)));
        painter.setBrush(HighColour);
        painter.drawRect(QRectF(centre + QPointF(0, -0.8 * r), QSizeF(1.5 * r, 1.6 * r)));
        break;
    }
    painter.restore();
}

// Tick values from `low` to `high` by `step`, each from its index, without
// the drift of adding.
std::vector<double> Ticks(double low, double high, double step)
{
    std::vector<double> ticks;
    // The small tolerances keep an end tick that rounding has pushed just outside: 3 × 0.1 is
    // slightly more than 0.3, yet still counts for a `high` of 0.3. For a `low` of 0 the ceiling
    // is a negative zero, which the body replaces with a plain 0 so that no sign can reach the
    // label.
    for (double i = std::ceil(low / step - 1e-9); i * step <= high + step * 1e-9; ++i)
        ticks.push_back(std::abs(i) < 0.5 ? 0.0 : i * step);
    return ticks;
}

// The next round step above `step`: 1, 2, 5 times a power of ten.
double Coarser(double step)
{
    // The tolerance keeps a power of ten whose logarithm comes out a hair low in its own decade.
    // Otherwise its factor would be about 10 and the result the same step again, and the loops
    // that call this until labels fit would not advance.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    // The factor is near 1, 2 or 5, and the limits 1.5 and 3.5 lie well between them to absorb
    // rounding. A step of 0.2 has power 0.1 and factor 2, which gives 0.5; 0.5 then gives 1.
    const double factor = step / power;
    return factor < 1.5 ? 2 * power : factor < 3.5 ? 5 * power
                                                   : 10 * power;
}

// Seven significant digits hide the rounding of computed ticks, so 0.30000000000000004 reads 0.3.
// On a log axis values from 10,000 up are written as a power, 10⁴ for 10,000. The exponent is
// rounded to a whole number, so the text is exact only for powers of ten, which are what XTicks
// yields there.
QString TickText(double value, bool log)
{
    if (!log || value < 1e4)
        return QString::number(value, 'g', 7);
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString power;
    for (QChar digit : QString::number(std::lround(std::log10(value))))
        power += superscripts[digit.digitValue()];
    return QStringLiteral("10") + power;
}

// Marks at positions along one line, gathered where they lie closer than
// `size`: each group's first position and how many it holds.
std::vector<std::pair<double, int>> Gather(std::vector<double> positions, double size)
{
    // Each position is compared with the first of its group, not with its neighbour, so a long
    // chain of close marks can't merge into one. With size 6 the positions 0, 4 and 8 give a group
    // of two at 0 and a single mark at 8. The comparison needs them sorted.
    std::sort(positions.begin(), positions.end());
    std::vector<std::pair<double, int>> groups;
    for (double position : positions) {
        if (!groups.empty() && position - groups.back().first < size)
            ++groups.back().second;
        else
            groups.emplace_back(position, 1);
    }
    return groups;
}

// The "×count" texts of gathered marks, placed where they touch neither a
// mark nor another count: beside the mark, on whichever side is free, or not
// written at all when no side is (the mark still shows).
class CountTexts {
public:
    // Takes the painter's font as it is now and makes it bold, so the chart's font must already be
    // set. The painter is held by reference and must outlive this object. Calls go in the order
    // Mark and Add for every mark, then Draw once.
    CountTexts(QPainter& painter, double scale, QRectF area)
        : m_painter(painter)
        , m_scale(scale)
        , m_area(area)
    {
        m_font = painter.font();
        m_font.setBold(true);
    }

    // A mark's place, which no count may cover.
    void Mark(QPointF centre, double radius) { m_taken.push_back(QRectF(centre - QPointF(radius, radius), centre + QPointF(radius, radius))); }

    // `count` beside the mark at `at` (of `radius`), once every mark is known.
    void Add(QPointF at, double radius, int count)
    {
        // A single mark needs no number.
        if (count >= 2)
            m_pending.push_back({ at, radius, count });
    }

    // Tries eight places round each pending mark in a fixed order and takes the first that lies
    // wholly inside the area and meets nothing taken. Marks added earlier choose first. `placed`
    // may be null; otherwise it receives the places of the marks and of the counts written.
    void Draw(CurveMarkPlaces* placed)
    {
        // Copied before the loop, which adds the boxes of written counts to the same list.
        if (placed)
            placed->marks = m_taken;
        const QFontMetricsF metrics(m_font);
        m_painter.save();
        m_painter.setPen(Ink);
        m_painter.setFont(m_font);
        for (const Pending& mark : m_pending) {
            const QString text = QStringLiteral("×%1").arg(mark.count);
            // The ascent alone is the height, because digits and the × do not reach below the
            // baseline. The bottom of the box is therefore the baseline the text is drawn on.
            const QSizeF size(metrics.horizontalAdvance(text), metrics.ascent());
            const double gap = mark.radius + 2 * m_scale;
            // Below right first: above a mark on the diagonal lie the
            // marks of higher levels.
            const double width = size.width(), height = size.height();
            const QPointF corners[] = { mark.at + QPointF(gap, gap), mark.at + QPointF(-gap - width, -gap - height),
                mark.at + QPointF(-gap - width, -height / 2), mark.at + QPointF(-width / 2, gap), mark.at + QPointF(gap, -height / 2),
                mark.at + QPointF(-width / 2, -gap - height), mark.at + QPointF(gap, -gap - height), mark.at + QPointF(-gap - width, gap) };
            for (const QPointF& corner : corners) {
                const QRectF box(corner, size);
                if (!m_area.contains(box) || std::any_of(m_taken.begin(), m_taken.end(), [&](const QRectF& taken) { return taken.intersects(box); }))
                    continue;
                m_painter.drawText(QPointF(box.left(), box.bottom()), text);
                // The taken box is widened so that later counts keep a small distance; `placed`
                // gets the box as written.
                m_taken.push_back(box.adjusted(-2 * m_scale, -2 * m_scale, 2 * m_scale, 2 * m_scale));
                if (placed)
                    placed->counts.push_back(box);
                break;
            }
        }
        m_painter.restore();
    }

private:
    struct Pending {
        QPointF at;
        double radius;
        int count;
    };
    QPainter& m_painter;
    double m_scale;
    QRectF m_area;
    QFont m_font;
    // Places no further count may touch: the marks at first, then also the counts as Draw writes
    // them.
    std::vector<QRectF> m_taken;
    std::vector<Pending> m_pending;
};

}

// Rounds the rough step up to 1, 2, 5 or 10 times a power of ten, so `ticks` steps cover at least
// the span. A span of 100 in 6 ticks is 16.7 a step, which becomes 20. A span of zero or less is
// treated as a tiny positive one, since its logarithm would not be finite; `ticks` must be
// positive.
double NiceStep(double span, int ticks)
{
    const double rough = std::max(span, 1e-9) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : { 1.0, 2.0, 5.0 })
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

// The layout and DrawLiveFrame both take their font from here, so that text is painted as wide as
// it was measured.
QFont LiveFont(double scale)
{
    QFont font;
    font.setPointSizeF(9 * scale);
    return font;
}

// Works from the top down: title lines, legend rows, then the axis title at the foot, and the plot
// area is what remains. The legend's place depends on the title's last line and the area's top on
// the legend's last row, so the order of the steps matters.
LivePlot::LivePlot(const LiveFrame& frame, QSize size)
    : m_frame(frame)
{
    const double scale = frame.scale;
    const QFont font = LiveFont(scale);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font), boldMetrics(bold);
    // Half the left margin, where title and legend begin. DrawLiveFrame repeats this offset and
    // the line height below, and LegendRects the line height, so a change here has to be made
    // there too.
    const double left = MarginLeft * scale / 2;
    const double width = size.width() - 6 * scale;
    const double line = metrics.height() + 2 * scale;
    // The title first, wrapped at its spaces where it is wider than the
    // chart and shortened only when three lines do not hold it; then the
    // legend's entries, row after row, after the title's last line.
    const double room = std::max(1.0, width - left);
    const QStringList words = frame.title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString current;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString longer = current.isEmpty() ? words[i] : current + QLatin1Char(' ') + words[i];
        // An empty line takes any word, even one wider than the room, so no empty lines arise
        // before a long word.
        if (current.isEmpty() || boldMetrics.horizontalAdvance(longer) <= room) {
            current = longer;
            continue;
        }
        // Two lines are finished, so this is the start of the third.
        if (m_title.size() == 2) {
            // The third line takes the rest, shortened.
            current = longer;
            for (qsizetype j = i + 1; j < words.size(); ++j)
                current += QLatin1Char(' ') + words[j];
            break;
        }
        m_title << current;
        current = words[i];
    }
    // An empty title still gets one empty line, because the code below reads the last line.
    if (!current.isEmpty() || m_title.isEmpty())
        m_title << current;
    const QString last = boldMetrics.elidedText(m_title.back(), Qt::ElideRight, room);
    // Remembers whether the shortening cost the title any text.
    m_titleElided = last != m_title.back();
    m_title.back() = last;
    // The first legend entry follows on the title's last row, 18 units after its text. With a
    // title of three lines that row lies two line heights below the first.
    double x = left + boldMetrics.horizontalAdvance(m_title.back()) + 18 * scale;
    double y = 6 * scale + (m_title.size() - 1) * line;
    for (const LegendEntry& entry : frame.legend) {
        // An entry wider than the chart wraps at its spaces onto rows of
        // its own (shortened only where one word is wider still).
        const double mark = EntryWidth(LegendEntry { entry.mark, entry.colour, QString() }, metrics, scale);
        const double textRoom = std::max(1.0, room - mark);
        QStringList lines;
        if (metrics.horizontalAdvance(entry.text) <= textRoom) {
            lines << entry.text;
        } else {
            QString current;
            for (const QString& word : entry.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                // A word too wide for a row is still placed alone on one, and the shortening after
                // the loop then trims it.
                if (!current.isEmpty() && metrics.horizontalAdvance(longer) > textRoom) {
                    lines << current;
                    current = word;
                } else {
                    current = longer;
                }
            }
            lines << current;
            for (QString& text : lines)
                text = metrics.elidedText(text, Qt::ElideRight, textRoom);
        }
        double w = 0;
        for (const QString& text : lines)
            w = std::max(w, EntryWidth(LegendEntry { entry.mark, entry.colour, text }, metrics, scale));
        // An entry of several lines always begins a row, but no row is skipped when the place is
        // already at the left edge.
        if ((x + w > width || lines.size() > 1) && x > left) {
            x = left;
            y += line;
        }
        // Both lists run in step with `frame.legend`; painting and LegendRects look entries up by
        // the same index.
        m_legendAt.emplace_back(x, y);
        m_legendLines.push_back(lines);
        x += w;
        if (lines.size() > 1) {
            // Moves to the entry's last row only; the wrap of the next entry adds the line that
            // takes it below.
            y += (lines.size() - 1) * line;
            x = width;  // the next entry on a row of its own
        }
    }
    const double top = y + line + 8 * scale;
    // The title across: on two lines (at its last spaces that let the first
    // fit) where one is too narrow, the plot giving up a line for it.
    const double across = size.width() - 8 * scale;
    m_xTitle = { frame.xTitle };
    if (metrics.horizontalAdvance(frame.xTitle) > across) {
        // Tries the spaces from the last one back, so the first line keeps as many words as fit.
        // The test also stops at a space at index 0, since a search from -1 would begin again at
        // the end of the text. If no split fits, the title stays on one line and is shortened
        // below.
        for (qsizetype space = frame.xTitle.lastIndexOf(QLatin1Char(' ')); space > 0; space = frame.xTitle.lastIndexOf(QLatin1Char(' '), space - 1)) {
            const QString first = frame.xTitle.left(space);
            if (metrics.horizontalAdvance(first) <= across) {
                m_xTitle = { first, frame.xTitle.mid(space + 1) };
                break;
            }
        }
    }
    for (QString& text : m_xTitle)
        text = metrics.elidedText(text, Qt::ElideRight, across);
    const double below = MarginBottom * scale + (m_xTitle.size() - 1) * line;
    // At least one pixel each way, however small the picture: XAt divides by the width.
    m_area = QRectF(MarginLeft * scale, top, std::max(1.0, size.width() - (MarginLeft + MarginRight) * scale), std::max(1.0, size.height() - top - below));
}

// Pixel position of a value, with y counted upwards from the bottom edge. On an area starting at
// 52 and 400 wide, x = 25 of 0 … 100 lands at 152. On a log axis equal factors take equal widths,
// so 100 stands halfway between 1 and 10,000; both ends must then be above zero. Values outside
// the range land outside the area, as nothing is clamped here.
QPointF LivePlot::At(double x, double y) const
{
    const double across = m_frame.logX ? (std::log10(x) - std::log10(m_frame.xLow)) / (std::log10(m_frame.xHigh) - std::log10(m_frame.xLow))
                                       : (x - m_frame.xLow) / (m_frame.xHigh - m_frame.xLow);
    return { m_area.left() + across * m_area.width(), m_area.bottom() - y / m_frame.yHigh * m_area.height() };
}

// The inverse of At's horizontal part, also without clamping: halfway across a log axis from 1 to
// 10,000 gives 100.
double LivePlot::XAt(double position) const
{
    const double across = (position - m_area.left()) / m_area.width();
    if (m_frame.logX)
        return std::pow(10.0, std::log10(m_frame.xLow) + across * (std::log10(m_frame.xHigh) - std::log10(m_frame.xLow)));
    return m_frame.xLow + across * (m_frame.xHigh - m_frame.xLow);
}

std::vector<double> LivePlot::YTicks() const
{
    // Thinned until no two numbers touch.
    const QFontMetricsF metrics(LiveFont(m_frame.scale));
    double yStep = NiceStep(m_frame.yHigh);
    // The left side is the distance between ticks in pixels. On a plot 60 pixels high with levels
    // to 100, a step of 20 gives 12 pixels; text 15 high needs 17, so the step becomes 50, with 30
    // pixels. The second condition ends the search once one step spans the axis.
    while (m_area.height() * yStep / m_frame.yHigh < metrics.height() + 2 && yStep < m_frame.yHigh)
        yStep = Coarser(yStep);
    // A plot too low even for its two ends numbers only its foot.
    if (m_area.height() < metrics.height() + 2)
        return { 0.0 };
    return Ticks(0, m_frame.yHigh, yStep);
}

std::vector<double> LivePlot::XTicks() const
{
    const LiveFrame& frame = m_frame;
    const double scale = frame.scale;
    const QFontMetricsF metrics(LiveFont(scale));
    const QRectF& area = m_area;
    const LivePlot& plot = *this;
    const double gap = 8 * scale;
    std::vector<double> xTicks;
    if (frame.logX) {
        // The whole powers of ten inside the range, with a tolerance so that an end that is itself
        // a power is kept despite rounding.
        const int first = static_cast<int>(std::ceil(std::log10(frame.xLow) - 1e-9));
        const int last = static_cast<int>(std::floor(std::log10(frame.xHigh) + 1e-9));
        const double widest = metrics.horizontalAdvance(TickText(std::pow(10.0, last), true)) + gap;
        int every = 1;
        // Leaves out powers evenly until neighbours stand at least the highest power's label and a
        // gap apart. From 1 to 10⁶ an `every` of 2 labels 1, 100, 10⁴ and 10⁶.
        while (every < last - first && plot.At(std::pow(10.0, first + every), 0).x() - plot.At(std::pow(10.0, first), 0).x() < widest)
            ++every;
        for (int power = first; power <= last; power += every)
            xTicks.push_back(std::pow(10.0, power));
        return xTicks;
    }
    // Starts from the step the frame asks for, which must be above zero because Ticks divides by
    // it.
    double xStep = frame.xTick;
    // Measured anew for each step tried, as the labels change with it: 0.5 is wider than 1.
    auto fits = [&] {
        double widest = 0;
        for (double x : Ticks(frame.xLow, frame.xHigh, xStep))
            widest = std::max(widest, metrics.horizontalAdvance(TickText(x, false)));
        return area.width() * xStep / (frame.xHigh - frame.xLow) >= widest + gap;
    };
    // Ends at the latest when one step spans the whole range, even if the labels still do not fit.
    while (!fits() && xStep < frame.xHigh - frame.xLow)
        xStep = Coarser(xStep);
    return Ticks(frame.xLow, frame.xHigh, xStep);
}

// Boxes of the numbers under the horizontal axis, each centred on its tick below the basin band.
// DrawLiveFrame computes the same places for itself, so the two must stay alike.
std::vector<QRectF> LivePlot::XTickLabels() const
{
    const QFontMetricsF metrics(LiveFont(m_frame.scale));
    std::vector<QRectF> labels;
    for (double x : XTicks()) {
        const QString text = TickText(x, m_frame.logX);
        const QPointF at = At(x, 0);
        const double width = metrics.horizontalAdvance(text);
        labels.emplace_back(at.x() - width / 2, at.y() + (BasinBandHeight + 4) * m_frame.scale, width, metrics.height());
    }
    return labels;
}

// The box of each legend entry from its mark to the end of its widest line, without the gap that
// follows. Three lines take three text heights and the two spaces between them.
std::vector<QRectF> LivePlot::LegendRects() const
{
    const QFontMetricsF metrics(LiveFont(m_frame.scale));
    std::vector<QRectF> rects;
    for (std::size_t i = 0; i < m_legendAt.size(); ++i) {
        double width = 0;
        for (const QString& text : m_legendLines[i])
            width = std::max(width, EntryWidth(LegendEntry { m_frame.legend[i].mark, {}, text }, metrics, m_frame.scale) - 10 * m_frame.scale);
        const auto lines = static_cast<double>(m_legendLines[i].size());
        rects.emplace_back(m_legendAt[i], QSizeF(width, metrics.height() * lines + 2 * m_frame.scale * (lines - 1)));
    }
    return rects;
}

// Besides painting, this leaves the painter with antialiasing, the chart's font and a clip set,
// and the functions that draw the data build on those. The returned plot carries the same layout
// that was painted.
LivePlot DrawLiveFrame(QPainter& painter, const LiveFrame& frame, QSize size)
{
    const LivePlot plot(frame, size);
    const double scale = frame.scale;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QFont font = LiveFont(scale);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF& area = plot.Area();

    const std::vector<double> xTicks = plot.XTicks();
    const std::vector<double> yTicks = plot.YTicks();

    // The grid goes first, so that the axes cover its lines along the left and lower edges.
    painter.setPen(QPen(Grid, 1));
    for (double y : yTicks)
        painter.drawLine(plot.At(frame.xLow, y), plot.At(frame.xHigh, y));
    for (double x : xTicks)
        painter.drawLine(plot.At(x, 0), plot.At(x, frame.yHigh));
    painter.setPen(QPen(Ink, scale));
    painter.drawLine(plot.At(frame.xLow, 0), plot.At(frame.xHigh, 0));
    painter.drawLine(plot.At(frame.xLow, 0), plot.At(frame.xLow, frame.yHigh));
    for (double y : yTicks) {
        const QString text = TickText(y, false);
        const QPointF at = plot.At(frame.xLow, y);
        // Text is placed by its baseline; half the height of a capital lower centres the number on
        // its grid line.
        painter.drawText(QPointF(at.x() - 6 * scale - metrics.horizontalAdvance(text), at.y() + metrics.capHeight() / 2), text);
    }
    for (double x : xTicks) {
        const QString text = TickText(x, frame.logX);
        const QPointF at = plot.At(x, 0);
        painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) / 2, at.y() + (BasinBandHeight + 4) * scale + metrics.ascent()), text);
    }
    for (qsizetype i = 0; i < plot.m_xTitle.size(); ++i) {
        const QString& xTitle = plot.m_xTitle[i];
        const double titleWidth = metrics.horizontalAdvance(xTitle);
        // Centred under the plot but kept 4 units from either side of the picture. The inner
        // maximum stops the upper limit from falling below the lower one for a wide title, which
        // std::clamp does not allow.
        const double titleLeft = std::clamp(area.center().x() - titleWidth / 2, 4 * scale, std::max(4 * scale, size.width() - 4 * scale - titleWidth));
        // How many title lines come below this one: the last sits at the foot, and the first of
        // two a line higher.
        const double lines = static_cast<double>(plot.m_xTitle.size() - 1 - i);
        painter.drawText(QPointF(titleLeft, size.height() - 6 * scale - lines * (metrics.height() + 2 * scale)), xTitle);
    }
    painter.save();
    const QString yTitle = metrics.elidedText(frame.yTitle, Qt::ElideRight, area.height() + 20 * scale);
    // After the quarter turn text runs upwards from the origin, so the origin goes half the text's
    // width below the plot's middle to centre it.
    painter.translate(4 * scale, area.center().y() + metrics.horizontalAdvance(yTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, metrics.ascent()), yTitle);
    painter.restore();

    // The title and the legend, above the plot.
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    for (qsizetype i = 0; i < plot.m_title.size(); ++i)
        painter.drawText(QPointF(MarginLeft * scale / 2, 6 * scale + metrics.ascent() + i * (metrics.height() + 2 * scale)), plot.m_title[i]);
    painter.setFont(font);
    for (std::size_t i = 0; i < frame.legend.size(); ++i) {
        const LegendEntry& entry = frame.legend[i];
        QPointF at = plot.m_legendAt[i];
        if (entry.mark != LegendEntry::Mark::None) {
            // The mark is centred 6 units in, at half the height of a capital above the first
            // baseline, so it lines up with the first line even when the text wraps.
            DrawLegendMark(painter, entry, at + QPointF(6 * scale, metrics.ascent() - metrics.capHeight() / 2), scale);
            at += QPointF(15 * scale, 0);
        }
        painter.setPen(Ink);
        const QStringList& lines = plot.m_legendLines[i];
        for (qsizetype row = 0; row < lines.size(); ++row)
            painter.drawText(at + QPointF(0, metrics.ascent() + row * (metrics.height() + 2 * scale)), lines[row]);
    }
    // Stays in force for the data drawn later. The 6 units let a cycle mark of radius 5 with its
    // outline show whole on the edge, and the larger allowance below keeps the basin band visible.
    painter.setClipRect(area.adjusted(-6 * scale, -6 * scale, 6 * scale, (BasinBandHeight + 4) * scale));
    return plot;
}

// Partly transparent, like the exits' colour, so that the grid still shows through the bars.
QColor ThresholdColours::Entries()
{
    return { 30, 100, 200, 170 };
}

QColor ThresholdColours::Exits()
{
    return { 220, 110, 20, 170 };
}

// Height of the axis in percent of the members: the largest count at any level, rounded up to a
// multiple of 5. With 40 members and a largest count of 7 that is 17.5, so 20. The lower bounds of
// 1 keep an empty group from dividing by zero.
double ThresholdsHeight(const CurveChanges& entries, const CurveChanges& exits, std::int64_t members)
{
    std::int64_t most = 1;
    for (std::size_t level = 0; level < entries.size(); ++level)
        most = std::max({ most, entries[level], exits[level] });
    const double percent = 100.0 * static_cast<double>(most) / static_cast<double>(std::max<std::int64_t>(members, 1));
    return std::max(1.0, std::ceil(percent / 5) * 5);
}

void DrawThresholds(QPainter& painter, const LivePlot& plot, const CurveChanges& entries, const CurveChanges& exits, std::int64_t members)
{
    const double count = static_cast<double>(std::max<std::int64_t>(members, 1));
    painter.setPen(Qt::NoPen);
    for (int level = 0; level < CurveLevels; ++level) {
        painter.setBrush(ThresholdColours::Entries());
        // Entries take the left half of a level's place and exits the right, 0.4 of a level each,
        // which leaves a gap of 0.2 to the next level. A count of 3 among 60 members reaches 5
        // percent.
        painter.drawRect(QRectF(plot.At(level - 0.4, 100.0 * static_cast<double>(entries[static_cast<std::size_t>(level)]) / count), plot.At(level, 0)));
        painter.setBrush(ThresholdColours::Exits());
        painter.drawRect(QRectF(plot.At(level, 100.0 * static_cast<double>(exits[static_cast<std::size_t>(level)]) / count), plot.At(level + 0.4, 0)));
    }
}

QColor CycleColour(const Equilibria& equilibria, std::size_t index)
{
    // Attracting cycles by their lowest level; the others have no basin
    // beyond themselves and are drawn open.
    std::vector<std::size_t> attracting;
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i)
        if (equilibria.cycles[i].kind == CycleKind::Attracting)
            attracting.push_back(i);
    // The position among attracting cycles decides, in the order `equilibria.cycles` has them;
    // nothing is sorted here. If cycles 0, 2 and 5 attract, they get the low colour, the first
    // middle colour and the high colour. A sole attracting cycle gets the low one, since the first
    // is tested before the last.
    const auto at = std::find(attracting.begin(), attracting.end(), index);
    if (at == attracting.end())
        return Qt::white;
    if (at == attracting.begin())
        return LowColour;
    if (at + 1 == attracting.end())
        return HighColour;
    return MiddleColours[static_cast<std::size_t>(at - attracting.begin() - 1) % std::size(MiddleColours)];
}

// The low colour stands here for attracting cycles of any colour. The entries without one are
// marks that DrawLegendMark paints in ink, white or its own two colours.
std::vector<LegendEntry> CurveLegend(const QString& attracting, const QString& isolated, const QString& unreached, const QString& tipping,
    const QString& basin)
{
    using Mark = LegendEntry::Mark;
    return { { Mark::FilledDot, LowColour, attracting }, { Mark::OpenDot, {}, isolated }, { Mark::CrossedDot, {}, unreached },
        { Mark::DashedLine, {}, tipping }, { Mark::Band, {}, basin } };
}

// Paints from back to front: basins, tipping boundaries, diagonal, curve, cycle marks, their
// counts and last the cobwebs. `placed`, when not null, receives where marks and counts went. Each
// run must hold at least its start.
void DrawLiveCurve(QPainter& painter, const LivePlot& plot, const Curve& curve, const Equilibria& equilibria, const std::vector<std::vector<double>>& runs,
    int shownSteps, CurveMarkPlaces* placed)
{
    const double scale = plot.Scale();
    // Basins as bands under the level axis, in their cycle's colour.
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(CycleColour(equilibria, i));
        // A start level covers the width up to the next level, so neighbouring starts of one basin
        // join into an unbroken band.
        for (int start : equilibria.cycles[i].basin) {
            const QPointF left = plot.At(start, 0);
            painter.drawRect(QRectF(left.x(), left.y() + 1, plot.At(start + 1, 0).x() - left.x(), BasinBandHeight * scale));
        }
    }
    // Tipping boundaries as dashed marks, those closer than a few pixels as
    // one with their count at its top.
    std::vector<double> boundaries;
    for (int boundary : equilibria.tippingBoundaries)
        boundaries.push_back(plot.At(boundary, 0).x());
    painter.setPen(QPen(Ink, 1.5 * scale, Qt::DashLine));
    // Filled by the boundaries here and by the cycle marks further down, and drawn only after
    // both, so that no count lands on a mark still to come.
    CountTexts counts(painter, scale, plot.Area());
    for (const auto& [x, count] : Gather(boundaries, 6 * scale)) {
        painter.drawLine(QPointF(x, plot.At(0, 0).y() + (BasinBandHeight + 2) * scale), QPointF(x, plot.At(0, 100).y()));
        counts.Add(QPointF(x, plot.At(0, 100).y() + 12 * scale), 1.5 * scale, count);
    }

    painter.setPen(QPen(DiagonalColour, scale));
    painter.drawLine(plot.At(0, 0), plot.At(100, 100));
    QPainterPath path(plot.At(0, curve[0]));
    for (int level = 1; level < CurveLevels; ++level)
        path.lineTo(plot.At(level, curve[static_cast<std::size_t>(level)]));
    painter.setPen(QPen(CurveColour, 2.2 * scale));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // Cycles by kind: filled attracting, open isolated, crossed unreached.
    // Points of cycles closer than a mark's size are one mark with a count,
    // of the kind that matters most (attracting before isolated before
    // unreached).
    struct Point {
        // The horizontal pixel position is enough, since cycle marks lie on the diagonal; a cycle
        // of several levels adds a point for each.
        double x;
        std::size_t cycle;
    };
    std::vector<Point> points;
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i)
        for (int level : equilibria.cycles[i].levels)
            points.push_back({ plot.At(level, level).x(), i });
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    const double radius = 5 * scale;
    // Reserves the place of each single point as well, before any are merged, so counts keep clear
    // of these places too.
    for (const Point& point : points)
        counts.Mark(plot.At(plot.XAt(point.x), plot.XAt(point.x)), radius);
    // The lower rank wins when points merge. The comparison below is strict, so among equals the
    // leftmost gives the mark its colour.
    auto rank = [&](std::size_t cycle) {
        const CycleKind kind = equilibria.cycles[cycle].kind;
        return kind == CycleKind::Attracting ? 0 : kind == CycleKind::Isolated ? 1
                                                                               : 2;
    };
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i, best = i;
        // Takes in points less than a mark's width from the group's first one. At scale 1 points
        // at 100, 106 and 112 give one mark at 103 with a count of 2, then a mark at 112. Point i
        // is at distance 0 from itself, so j always moves on and the outer loop ends.
        while (j < points.size() && points[j].x - points[i].x < 2 * radius) {
            if (rank(points[j].cycle) < rank(points[best].cycle))
                best = j;
            ++j;
        }
        const std::size_t cycle = points[best].cycle;
        const double across = (points[i].x + points[j - 1].x) / 2;
        // The diagonal's point at that position.
        const double level = plot.XAt(across);
        const QPointF centre = plot.At(level, level);
        painter.setPen(QPen(Ink, 1.5 * scale));
        painter.setBrush(rank(cycle) == 0 ? CycleColour(equilibria, cycle) : QColor(Qt::white));
        painter.drawEllipse(centre, radius, radius);
        if (rank(cycle) == 2) {
            const double d = 0.75 * radius;
            painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
            painter.drawLine(centre + QPointF(-d, d), centre + QPointF(d, -d));
        }
        counts.Mark(centre, radius);
        counts.Add(centre, radius, static_cast<int>(j - i));
        i = j;
    }
    counts.Draw(placed);

    // Cobwebs over everything: up from the start to the curve, across to
    // the diagonal, …
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto& levels = runs[r];
        const int steps = StepsOf(levels, r, runs.size(), shownSteps);
        painter.setPen(QPen(r + 1 == runs.size() ? RunColour : RunColour.lighter(150), 2 * scale));
        QPainterPath web(plot.At(levels[0], 0));
        for (int i = 1; i <= steps; ++i) {
            // First straight up or down to the curve at the old level, then across to the diagonal
            // at the new one. Levels 30 and 40 lead from (30, 0) to (30, 40) and on to (40, 40),
            // from where the next step starts.
            web.lineTo(plot.At(levels[static_cast<std::size_t>(i - 1)], levels[static_cast<std::size_t>(i)]));
            web.lineTo(plot.At(levels[static_cast<std::size_t>(i)], levels[static_cast<std::size_t>(i)]));
        }
        // A path with a brush would fill the area the cobweb encloses.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(web);
        // The start marker goes over the foot of its cobweb, so its white centre stays clear.
        painter.setBrush(Qt::white);
        painter.drawEllipse(plot.At(levels[0], 0), 3.5 * scale, 3.5 * scale);
    }
}

// Draws each run as a line of level against step, beginning at step 0 with its start, which must
// be there. The last run has the full colour and grows with `shownSteps`; those before it are
// paler and complete.
void DrawLiveSeries(QPainter& painter, const LivePlot& plot, const std::vector<std::vector<double>>& runs, int shownSteps)
{
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto& levels = runs[r];
        const int steps = StepsOf(levels, r, runs.size(), shownSteps);
        QPainterPath path(plot.At(0, levels[0]));
        for (int i = 1; i <= steps; ++i)
            path.lineTo(plot.At(i, levels[static_cast<std::size_t>(i)]));
        painter.setPen(QPen(r + 1 == runs.size() ? SeriesColour : SeriesColour.lighter(160), 2 * plot.Scale()));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

void DrawStrip(QPainter& painter, const LivePlot& plot, const std::vector<QuantileRow>& rows, double current, const QString& currentText)
{
    const double scale = plot.Scale();
    painter.setPen(Qt::NoPen);
    painter.setBrush(StripColour);
    // A dot for each level of the cycle a value settled in, so a cycle of two levels shows as two
    // dots above one another.
    for (const auto& row : rows)
        for (int level : row.settling.cycle)
            painter.drawEllipse(plot.At(row.value, level), 2.2 * scale, 2.2 * scale);
    // The current value, kept inside the plot, with its number at the top.
    const QRectF& area = plot.Area();
    const double x = std::clamp(plot.At(current, 0).x(), area.left(), area.right());
    painter.setPen(QPen(CurrentColour, 2 * scale));
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    if (!currentText.isEmpty()) {
        const QFontMetricsF metrics(painter.font());
        const double width = metrics.horizontalAdvance(currentText) + 6 * scale;
        // The number stands to the right of the line, or to the left where it would run past the
        // plot's edge.
        const double left = x + width + 4 * scale > area.right() ? x - width - 4 * scale : x + 4 * scale;
        const QRectF box(left, area.top() + 2 * scale, width, metrics.height());
        // A nearly opaque ground keeps the number readable over dots and grid lines.
        painter.fillRect(box, QColor(255, 255, 255, 220));
        painter.drawText(box, Qt::AlignCenter, currentText);
    }
}

// Height of the axis in percent of the crowds, rounded up to a multiple of 5: 37 of 200 crowds at
// one level are 18.5 percent, so 20. The lower bounds of 1 avoid a division by zero when there are
// no crowds.
double CrowdsHeight(const RandomRow& row)
{
    int most = 1;
    for (int count : row.histogram)
        most = std::max(most, count);
    const double percent = 100.0 * most / std::max(row.crowds, 1);
    return std::max(5.0, std::ceil(percent / 5) * 5);
}

void DrawCrowds(QPainter& painter, const LivePlot& plot, const RandomRow& row)
{
    // Without crowds there are no shares to draw, and the bars below would divide by zero.
    if (row.crowds <= 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(CrowdsColour);
    for (int level = 0; level < CurveLevels; ++level) {
        const int count = row.histogram[static_cast<std::size_t>(level)];
        if (count > 0)
            painter.drawRect(QRectF(plot.At(level - 0.45, 100.0 * count / row.crowds), plot.At(level + 0.45, 0)));
    }
    // The median as a line across the bars.
    painter.setPen(QPen(Ink, 1.5 * plot.Scale(), Qt::DashLine));
    // Reaches as high as CrowdsHeight, the rounded height of the tallest bar, so the line is never
    // shorter than the bars.
    painter.drawLine(plot.At(row.median, 0), plot.At(row.median, CrowdsHeight(row)));
}

}
