#include "ChartViews.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolvane::explorer {

namespace {

constexpr double MarginLeft = 52;
constexpr double MarginRight = 14;
constexpr double MarginTop = 28;
constexpr double MarginBottom = 44;
constexpr double BandHeight = 7;

const QColor Ink(30, 30, 40);
const QColor Grid(228, 228, 232);
const QColor CurveColour(200, 30, 30);
const QColor DiagonalColour(40, 40, 120);
const QColor RunColour(20, 130, 40);
const QColor SeriesColour(30, 60, 200);

// Colours of the basins, one a cycle in turn.
QColor BasinColour(std::size_t cycle)
{
    static const QColor colours[] = { QColor(86, 180, 233), QColor(230, 159, 0), QColor(0, 158, 115), QColor(204, 121, 167), QColor(240, 228, 66),
        QColor(0, 114, 178), QColor(213, 94, 0) };
    return colours[cycle % std::size(colours)];
}

// Round numbers for the ticks: 1, 2 or 5 times a power of ten.
double NiceStep(double span)
{
    const double rough = std::max(span, 1e-9) / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : { 1.0, 2.0, 5.0 })
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

}

ChartView::ChartView(const ExplorerModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QRectF ChartView::Area(QSize size) const
{
    return QRectF(MarginLeft, MarginTop, size.width() - MarginLeft - MarginRight, size.height() - MarginTop - MarginBottom);
}

QPointF ChartView::At(double x, double y) const
{
    return { m_area.left() + (x - XLow()) / (XHigh() - XLow()) * m_area.width(), m_area.bottom() - y / YHigh() * m_area.height() };
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter, size());
}

void ChartView::Draw(QPainter& painter, QSize size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    m_area = Area(size);
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    // Grid, ticks and numbers.
    const double xStep = XTick();
    const double yStep = NiceStep(YHigh());
    painter.setPen(QPen(Grid, 1));
    for (double y = 0; y <= YHigh() + 1e-9; y += yStep)
        painter.drawLine(At(XLow(), y), At(XHigh(), y));
    for (double x = std::ceil(XLow() / xStep) * xStep; x <= XHigh() + 1e-9; x += xStep)
        painter.drawLine(At(x, 0), At(x, YHigh()));
    painter.setPen(QPen(Ink, 1));
    painter.drawLine(At(XLow(), 0), At(XHigh(), 0));
    painter.drawLine(At(XLow(), 0), At(XLow(), YHigh()));
    for (double y = 0; y <= YHigh() + 1e-9; y += yStep) {
        const QString text = QString::number(y, 'g', 6);
        const QPointF at = At(XLow(), y);
        painter.drawText(QPointF(at.x() - 6 - metrics.horizontalAdvance(text), at.y() + metrics.capHeight() / 2), text);
    }
    for (double x = std::ceil(XLow() / xStep) * xStep; x <= XHigh() + 1e-9; x += xStep) {
        const QString text = QString::number(std::abs(x) < 1e-9 ? 0.0 : x, 'g', 6);
        const QPointF at = At(x, 0);
        painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) / 2, at.y() + BandHeight + 4 + metrics.ascent()), text);
    }
    painter.drawText(QPointF(m_area.center().x() - metrics.horizontalAdvance(XTitle()) / 2, size.height() - 6), XTitle());
    painter.save();
    painter.translate(12, m_area.center().y() + metrics.horizontalAdvance(YTitle()) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, metrics.ascent() - 2), YTitle());
    painter.restore();
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QPointF(MarginLeft, 18), Title());
    painter.setFont(font);

    painter.setClipRect(m_area.adjusted(-4, -4, 4, BandHeight + 4));
    DrawContent(painter);
    painter.restore();
}

// ---- HistogramView

QString HistogramView::Title() const { return tr("Thresholds"); }
QString HistogramView::XTitle() const { return tr("threshold (%)"); }
QString HistogramView::YTitle() const { return tr("members (%)"); }

double HistogramView::YHigh() const
{
    std::int64_t most = 1;
    for (int level = 0; level < CurveLevels; ++level)
        most = std::max({ most, m_model.Entries()[static_cast<std::size_t>(level)], m_model.Exits()[static_cast<std::size_t>(level)] });
    const double percent = 100.0 * static_cast<double>(most) / std::max<std::int64_t>(m_model.Members(), 1);
    return std::max(1.0, std::ceil(percent / 5) * 5);
}

void HistogramView::DrawContent(QPainter& painter) const
{
    const double members = static_cast<double>(std::max<std::int64_t>(m_model.Members(), 1));
    painter.setPen(Qt::NoPen);
    for (int level = 0; level < CurveLevels; ++level) {
        const double entry = 100.0 * static_cast<double>(m_model.Entries()[static_cast<std::size_t>(level)]) / members;
        const double exit = 100.0 * static_cast<double>(m_model.Exits()[static_cast<std::size_t>(level)]) / members;
        painter.setBrush(QColor(30, 100, 200, 170));
        painter.drawRect(QRectF(At(level - 0.4, entry), At(level, 0)));
        painter.setBrush(QColor(220, 110, 20, 170));
        painter.drawRect(QRectF(At(level, exit), At(level + 0.4, 0)));
    }
    // Legend.
    const QPointF corner = At(62, YHigh() * 0.95);
    painter.setBrush(QColor(30, 100, 200, 170));
    painter.drawRect(QRectF(corner, QSizeF(10, 10)));
    painter.setBrush(QColor(220, 110, 20, 170));
    painter.drawRect(QRectF(corner + QPointF(0, 16), QSizeF(10, 10)));
    painter.setPen(Ink);
    painter.drawText(corner + QPointF(14, 9), tr("entries"));
    painter.drawText(corner + QPointF(14, 25), tr("exits"));
}

// ---- CurveView

QString CurveView::Title() const { return tr("Reaction curve"); }
QString CurveView::XTitle() const { return tr("level taking part (%) - click to start a run"); }
QString CurveView::YTitle() const { return tr("taking part next (%)"); }

void CurveView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // The level axis and the band of basins under it, or anywhere in the plot.
    const double level = (point.x() - Area(size()).left()) / Area(size()).width() * 100;
    if (level >= 0 && level < 100 && point.y() >= Area(size()).top() && point.y() <= Area(size()).bottom() + BandHeight + 20)
        emit startChosen(level);
}

void CurveView::DrawContent(QPainter& painter) const
{
    const Equilibria& equilibria = m_model.EquilibriaNow();
    const Curve& curve = m_model.CurveNow();

    // Basins as bands under the level axis, tipping boundaries as marks.
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(BasinColour(i));
        for (int start : equilibria.cycles[i].basin) {
            const QPointF left = At(start, 0);
            painter.drawRect(QRectF(left.x(), left.y() + 1, At(start + 1, 0).x() - left.x(), BandHeight));
        }
    }
    painter.setPen(QPen(Ink, 1.5, Qt::DashLine));
    for (int boundary : equilibria.tippingBoundaries)
        painter.drawLine(At(boundary, 0) + QPointF(0, BandHeight + 2), At(boundary, 100));

    painter.setPen(QPen(DiagonalColour, 1));
    painter.drawLine(At(0, 0), At(100, 100));
    QPainterPath path(At(0, curve[0]));
    for (int level = 1; level < CurveLevels; ++level)
        path.lineTo(At(level, curve[static_cast<std::size_t>(level)]));
    painter.setPen(QPen(CurveColour, 2.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // Cobwebs: up from the start to the curve, across to the diagonal, …
    const auto& runs = m_model.Runs();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto& levels = runs[r].levels;
        const int steps = r + 1 == runs.size() ? std::min<int>(m_shownSteps, static_cast<int>(levels.size()) - 1) : static_cast<int>(levels.size()) - 1;
        painter.setPen(QPen(r + 1 == runs.size() ? RunColour : RunColour.lighter(150), 2));
        QPainterPath web(At(levels[0], 0));
        for (int i = 1; i <= steps; ++i) {
            web.lineTo(At(levels[static_cast<std::size_t>(i - 1)], levels[static_cast<std::size_t>(i)]));
            web.lineTo(At(levels[static_cast<std::size_t>(i)], levels[static_cast<std::size_t>(i)]));
        }
        // A path with a brush would fill the area the cobweb encloses.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(web);
        painter.setBrush(Qt::white);
        painter.drawEllipse(At(levels[0], 0), 3.5, 3.5);
    }

    // Cycles by kind: filled attracting, open isolated, crossed unreached.
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i) {
        const Cycle& cycle = equilibria.cycles[i];
        for (int level : cycle.levels) {
            const QPointF at = At(level, level);
            painter.setPen(QPen(Ink, 1.5));
            painter.setBrush(cycle.kind == CycleKind::Attracting ? BasinColour(i) : QColor(Qt::white));
            painter.drawEllipse(at, 5.5, 5.5);
            if (cycle.kind == CycleKind::Unreached) {
                painter.drawLine(at + QPointF(-4, -4), at + QPointF(4, 4));
                painter.drawLine(at + QPointF(-4, 4), at + QPointF(4, -4));
            }
        }
    }

    // Legend.
    QFontMetricsF metrics(painter.font());
    // Bottom right, under the diagonal, where curves that rise seldom are.
    QPointF corner = At(64, 3) - QPointF(0, 3 * (metrics.height() + 2) + 4);
    const std::pair<QString, int> entries[] = { { tr("attracting cycle"), 0 }, { tr("isolated cycle"), 1 }, { tr("unreached cycle"), 2 },
        { tr("tipping boundary"), 3 } };
    for (const auto& [text, kind] : entries) {
        painter.setPen(QPen(Ink, 1.2, kind == 3 ? Qt::DashLine : Qt::SolidLine));
        painter.setBrush(kind == 0 ? BasinColour(0) : QColor(Qt::white));
        if (kind == 3) {
            painter.drawLine(corner + QPointF(4, -5), corner + QPointF(4, 5));
        } else {
            painter.drawEllipse(corner, 4, 4);
            if (kind == 2)
                painter.drawLine(corner + QPointF(-3, -3), corner + QPointF(3, 3));
        }
        painter.setPen(Ink);
        painter.drawText(corner + QPointF(10, metrics.capHeight() / 2), text);
        corner += QPointF(0, metrics.height() + 2);
    }
}

// ---- SeriesView

QString SeriesView::Title() const { return tr("Runs"); }
QString SeriesView::XTitle() const { return tr("step"); }
QString SeriesView::YTitle() const { return tr("taking part (%)"); }

void SeriesView::DrawContent(QPainter& painter) const
{
    const auto& runs = m_model.Runs();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto& levels = runs[r].levels;
        const int steps = r + 1 == runs.size() ? std::min<int>(m_shownSteps, static_cast<int>(levels.size()) - 1) : static_cast<int>(levels.size()) - 1;
        QPainterPath path(At(0, levels[0]));
        for (int i = 1; i <= steps; ++i)
            path.lineTo(At(i, levels[static_cast<std::size_t>(i)]));
        painter.setPen(QPen(r + 1 == runs.size() ? SeriesColour : SeriesColour.lighter(160), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

// ---- StripView

void StripView::SetStrip(QString name, std::vector<ExplorerModel::StripPoint> points, double current)
{
    m_name = std::move(name);
    m_points = std::move(points);
    m_current = current;
    update();
}

QString StripView::Title() const { return tr("Where runs from nobody settle"); }
QString StripView::XTitle() const { return m_name.isEmpty() ? tr("move a slider") : m_name; }
QString StripView::YTitle() const { return tr("level (%)"); }
double StripView::XLow() const { return m_points.empty() ? 0 : m_points.front().value; }
double StripView::XHigh() const { return m_points.size() < 2 ? 1 : m_points.back().value; }
double StripView::XTick() const { return NiceStep(XHigh() - XLow()); }

void StripView::mousePressEvent(QMouseEvent* event)
{
    if (m_points.size() < 2)
        return;
    const QRectF area = Area(size());
    const double share = (event->position().x() - area.left()) / area.width();
    if (share >= 0 && share <= 1)
        emit valueChosen(XLow() + share * (XHigh() - XLow()));
}

void StripView::DrawContent(QPainter& painter) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 20, 20));
    for (const auto& point : m_points)
        for (int level : point.cycle)
            painter.drawEllipse(At(point.value, level), 2.2, 2.2);
    if (!m_points.empty()) {
        painter.setPen(QPen(QColor(30, 60, 200), 2));
        painter.drawLine(At(m_current, 0), At(m_current, 100));
    }
}

}
