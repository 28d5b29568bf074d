/*
 * Draws the explorer's charts and turns clicks on them into signals. Screen and export share one
 * path: Draw takes the frame (titles, ranges, legend) from the view, has it drawn, and hands the
 * resulting plot to the view's DrawContent, which places its data with it. The histogram, curve
 * and run views read the model at each drawing, while the strip and crowd views show what their
 * setters stored last. Those two can hold plan or network results, and choose between them by
 * which members are filled, so a setter must clear what belongs to the other kind. Setters only
 * ask for a repaint; nothing is drawn inside them.
 */
#include "ChartViews.h"

#include <QPainterPath>

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tolvane::explorer {

ChartView::ChartView(const ExplorerModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    // Qt fills the widget with the palette's base colour before paintEvent. An export calls Draw
    // without going through the widget's painting, so it gets no background from these two lines.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter, size());
}

// With a scale of 1.6, a chart whose shorter side is 300 pixels gets 300 / 250 = 1.2, one of 500
// gets the full 1.6, and one of 200 stays at 1. A scale of 1 or less skips the clamp, whose upper
// bound must not be below its lower one.
LiveFrame ChartView::ScaledFrame() const
{
    LiveFrame frame = Frame();
    // Larger lines and texts only where the chart has room for them: on a
    // small screen a legend at 1.6 × would cover the chart.
    frame.scale = m_scale > 1 ? std::clamp(std::min(width(), height()) / 250.0, 1.0, m_scale) : m_scale;
    return frame;
}

bool ChartView::event(QEvent* event)
{
    // Only a shortened title needs special treatment: the tip then gives it in full above the
    // widget's usual text, and returning true keeps Qt from showing its own. Otherwise the base
    // class handles the tip as for other widgets.
    if (event->type() == QEvent::ToolTip) {
        const LivePlot plot = Plot();
        if (plot.TitleElided()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Frame().title + QStringLiteral("\n") + toolTip(), this);
            return true;
        }
    }
    return QWidget::event(event);
}

void ChartView::Draw(QPainter& painter, QSize size, std::optional<double> scale) const
{
    // The export gives its scale; the screen uses the widget's own.
    m_exporting = scale.has_value();
    // The export flag is set before the frame is asked for, because a view's Frame may depend on
    // it, as CurveView's does. Saving here lets DrawContent change pen and font without restoring
    // them.
    painter.save();
    LiveFrame frame = ScaledFrame();
    // ScaledFrame measures the widget, not the size being drawn, so an export replaces its result
    // and does not depend on how large the window happens to be.
    if (scale)
        frame.scale = *scale;
    const LivePlot plot = DrawLiveFrame(painter, frame, size);
    DrawContent(painter, plot);
    painter.restore();
}

// With `maps` set, runs on a network are left out, as the reaction curve wants; the run chart
// takes them all. Positions in the result then no longer match positions in the model's Runs().
std::vector<std::vector<double>> ChartView::RunLevels(bool maps) const
{
    std::vector<std::vector<double>> runs;
    for (const auto& run : m_model.Runs())
        if (!maps || !run.network)
            runs.push_back(run.levels);
    return runs;
}

// ---- HistogramView

LiveFrame HistogramView::Frame() const
{
    // The height comes from the same three inputs that DrawContent passes on, so axis and bars
    // must be changed together.
    LiveFrame frame { tr("Thresholds"), tr("threshold (%)"), tr("members (%)"), 0, 100, 10,
        ThresholdsHeight(m_model.Entries(), m_model.Exits(), m_model.Members()) };
    frame.legend = { { LegendEntry::Mark::Box, ThresholdColours::Entries(), tr("entries") }, { LegendEntry::Mark::Box, ThresholdColours::Exits(), tr("exits") } };
    return frame;
}

void HistogramView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    DrawThresholds(painter, plot, m_model.Entries(), m_model.Exits(), m_model.Members());
}

// ---- CurveView

LiveFrame CurveView::Frame() const
{
    // The invitation to click appears only where a click has an effect, and not in an exported
    // picture.
    const bool hint = m_clickable && !Exporting();
    LiveFrame frame { tr("Reaction curve"), hint ? tr("level taking part (%) - click to start a run") : tr("level taking part (%)"), tr("taking part next (%)") };
    frame.legend = CurveLegend(tr("attracting"), tr("isolated"), tr("unreached"), tr("tipping"), tr("basin"));
    return frame;
}

void CurveView::mousePressEvent(QMouseEvent* event)
{
    if (!m_clickable)
        return;
    const LivePlot plot = Plot();
    const QPointF point = event->position();
    // A click on the axis itself, or just left of it, is a start from nobody.
    const double level = point.x() < plot.Area().left() && point.x() >= plot.Area().left() - 8 ? 0.0 : plot.XAt(point.x());
    // If the plot's left edge is at x = 60, clicks from 52 up to 60 start from 0, while one at 51
    // gives a negative level and is ignored. Level 100 is excluded. Downwards the basin band and
    // 20 pixels more still count.
    if (level >= 0 && level < 100 && point.y() >= plot.Area().top() && point.y() <= plot.Area().bottom() + BasinBandHeight + 20)
        emit startChosen(level);
}

void CurveView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    DrawLiveCurve(painter, plot, m_model.CurveNow(), m_model.EquilibriaNow(), RunLevels(true), m_shownSteps);
    // Before the first run, what to do.
    if (m_model.Runs().empty() && m_clickable && !Exporting()) {
        painter.setPen(QColor(90, 90, 100));
        QFont font = painter.font();
        font.setItalic(true);
        painter.setFont(font);
        painter.drawText(plot.Area().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop, tr("click to start a run here"));
    }
}

// ---- SeriesView

void SeriesView::SetReference(std::optional<double> level, QString name)
{
    // An empty level removes both the line and its legend entry; the name is then not used.
    m_reference = level;
    m_referenceName = std::move(name);
    update();
}

LiveFrame SeriesView::Frame() const
{
    // A network's run may take more steps than a well-mixed one shows.
    std::size_t longest = 0;
    for (const auto& run : m_model.Runs())
        longest = std::max(longest, run.levels.size());
    // A run of 81 levels ends at step 80, hence the minus one. The count becomes a double first,
    // since with no runs an unsigned 0 - 1 would wrap to a huge number; as it is, -1 loses to
    // StepCount.
    const double last = std::max<double>(StepCount, static_cast<double>(longest) - 1);
    LiveFrame frame { tr("Runs"), tr("step"), tr("taking part (%)"), 0, last, NiceStep(last), 100 };
    if (m_reference)
        frame.legend = { { LegendEntry::Mark::DashedLine, QColor(120, 40, 150), m_referenceName } };
    return frame;
}

void SeriesView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    // Drawn before the runs so that they lie over it, and between save and restore so that the
    // dashed pen does not reach them. The colour is repeated in Frame's legend.
    if (m_reference) {
        painter.save();
        painter.setPen(QPen(QColor(120, 40, 150), 1.5, Qt::DashLine));
        const QRectF area = plot.Area();
        const double y = plot.At(0, *m_reference).y();
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.restore();
    }
    DrawLiveSeries(painter, plot, RunLevels(), m_shownSteps);
}

// ---- StripView

void StripView::SetStrip(QString name, const std::vector<QuantileRow>& rows, double current, bool logarithmic)
{
    m_name = std::move(name);
    m_reason.clear();
    // Frame, the mouse handler and DrawContent all look at the network points first, so points
    // left over there would hide these rows.
    m_points = rows;
    // A plan's strip replaces whatever network strip stood here before.
    m_network.clear();
    m_window.reset();
    m_current = current;
    m_log = logarithmic;
    update();
}

// With both lists empty, Frame puts the reason where the axis title would be, and clicks and
// drawing are skipped.
void StripView::SetEmpty(QString reason)
{
    m_reason = std::move(reason);
    m_points.clear();
    m_network.clear();
    update();
}

void StripView::SetNetworkStrip(QString name, const NetworkStrip& strip, std::vector<NetworkStripPoint> points, std::optional<std::pair<double, double>> window,
    double current)
{
    m_name = std::move(name);
    m_reason.clear();
    m_points.clear();
    m_network = std::move(points);
    m_cascades = strip.cascades;
    m_small = strip.small;
    m_repeats = strip.repeats;
    // The window tells where global cascades are possible, so it is dropped when the strip shows
    // final levels; shading and legend entry then vanish with it.
    m_window = strip.cascades ? window : std::nullopt;
    m_current = current;
    m_log = strip.logarithmic;
    update();
}

LiveFrame StripView::Frame() const
{
    // Two points are the least that span an axis. The range is read from the first and last, so
    // the points must come in ascending order of value.
    if (m_network.size() >= 2) {
        const double low = m_network.front().value, high = m_network.back().value;
        QString title = m_cascades ? tr("Global cascades: %1 networks a value").arg(m_repeats) : tr("Where the runs end: %1 networks a value").arg(m_repeats);
        if (m_cascades && m_small)
            title += tr(" (a small graph: a cascade may be a handful of nodes)");
        LiveFrame frame { title,
            m_name, m_cascades ? tr("networks (%)") : tr("final level (%)"), low, high, NiceStep(high - low), 100 };
        frame.logX = m_log;
        if (m_cascades)
            frame.legend = { { LegendEntry::Mark::FilledDot, QColor(20, 130, 50), tr("global: beyond the seeds, ≥ 1 % of the others") } };
        else
            frame.legend = { { LegendEntry::Mark::FilledDot, QColor(20, 130, 50), tr("median") },
                { LegendEntry::Mark::FilledDot, QColor(190, 20, 20), tr("cycle levels") } };
        frame.legend.push_back({ LegendEntry::Mark::Line, QColor(30, 60, 200), tr("now") });
        if (m_window)
            frame.legend.push_back({ LegendEntry::Mark::Box, QColor(205, 235, 205), tr("theory: possible") });
        return frame;
    }
    const bool empty = m_points.size() < 2;
    const double low = empty ? 0 : m_points.front().value;
    const double high = empty ? 1 : m_points.back().value;
    LiveFrame frame { tr("Where runs from nobody settle"), empty ? m_reason : m_name, tr("level (%)"), low, high, NiceStep(high - low), 100 };
    // A logarithmic axis cannot begin at 0 or below, so such a strip falls back to a linear one.
    frame.logX = m_log && !empty && low > 0;
    if (!empty)
        frame.legend = { { LegendEntry::Mark::FilledDot, QColor(190, 20, 20), tr("settled levels") },
            { LegendEntry::Mark::Line, QColor(30, 60, 200), tr("now") } };
    return frame;
}

void StripView::mousePressEvent(QMouseEvent* event)
{
    // Only the horizontal position counts. The value is passed on as clicked, not moved to the
    // nearest computed point, and clicks beyond the strip's ends do nothing.
    const LivePlot plot = Plot();
    const double value = plot.XAt(event->position().x());
    if (m_network.size() >= 2) {
        if (value >= m_network.front().value && value <= m_network.back().value)
            emit valueChosen(value);
        return;
    }
    // Without two rows the axis from 0 to 1 is a placeholder, and a value read from it would mean
    // nothing.
    if (m_points.size() < 2)
        return;
    if (value >= m_points.front().value && value <= m_points.back().value)
        emit valueChosen(value);
}

void StripView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    if (m_network.size() >= 2) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const double low = m_network.front().value, high = m_network.back().value;
        // The shading is cut to the strip's range: on a strip from 1 to 8, a window from 2 without
        // upper end is filled from 2 to 8. It goes first so that lines and dots stay visible over
        // it.
        if (m_window && m_window->second > low && m_window->first < high)
            painter.fillRect(QRectF(plot.At(std::max(low, m_window->first), 100), plot.At(std::min(high, m_window->second), 0)), QColor(205, 235, 205, 200));
        // The share is a fraction and is made a percentage, 0.25 becoming 25; the median is
        // already on the axis's scale.
        const auto level = [this](const NetworkStripPoint& point) { return m_cascades ? 100 * point.shareGlobal : point.row.median; };
        if (!m_cascades) {
            // A bifurcation diagram: at each value the levels of the cycles
            // the runs end on, darker where more of the runs are.
            painter.setPen(Qt::NoPen);
            const double radius = std::max(1.5, 1.8 * plot.Scale());
            for (const NetworkStripPoint& point : m_network)
                for (const auto& [at, share] : point.levels) {
                    // The root lifts small shares so that rare levels remain visible: a share of 0
                    // gives opacity 60, 0.25 gives 158 and 1 gives 255. The clamp keeps the root
                    // defined and the opacity within 255.
                    painter.setBrush(QColor(190, 20, 20, static_cast<int>(std::lround(60 + 195 * std::sqrt(std::clamp(share, 0.0, 1.0))))));
                    painter.drawEllipse(plot.At(point.value, at), radius, radius);
                }
        }
        QPainterPath line;
        for (std::size_t i = 0; i < m_network.size(); ++i) {
            const QPointF at = plot.At(m_network[i].value, level(m_network[i]));
            i == 0 ? line.moveTo(at) : line.lineTo(at);
        }
        painter.setPen(QPen(QColor(20, 130, 50), 2));
        // drawPath also fills with the current brush, so the red one left by the cycle dots must
        // go, or the area under the line would be coloured.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.setBrush(QColor(20, 130, 50));
        for (const NetworkStripPoint& point : m_network)
            painter.drawEllipse(plot.At(point.value, level(point)), 2.5, 2.5);
        // The current value may lie outside the values computed, and its line would then fall
        // beside the plot.
        if (m_current >= low && m_current <= high) {
            painter.setPen(QPen(QColor(30, 60, 200), 1.5));
            painter.drawLine(plot.At(m_current, 0), plot.At(m_current, 100));
        }
        painter.restore();
        return;
    }
    if (m_points.size() < 2)
        return;
    DrawStrip(painter, plot, m_points, m_current, QString::number(m_current, 'g', 8));
}

// ---- CrowdsView

void CrowdsView::SetCrowds(const RandomRow& row, QString command, std::optional<double> shareGlobal)
{
    m_row = row;
    // Its presence is what marks the row as coming from networks; without it Frame words the same
    // kind of row as random crowds.
    m_shareGlobal = shareGlobal;
    m_status.clear();
    setToolTip((shareGlobal ? tr("Where the runs on many networks of these settings end. The same numbers as:")
                            : tr("Where many random crowds of the plan settle. The same numbers as:"))
        + QStringLiteral("\n") + command);
    update();
}

void CrowdsView::SetProgress(int done, int count, bool networks)
{
    // The old row has to go, since the status is shown only when there is none.
    m_row.reset();
    m_shareGlobal.reset();
    m_status = (networks ? tr("making networks: %1 of %2") : tr("drawing crowds: %1 of %2")).arg(done).arg(count);
    update();
}

void CrowdsView::SetEmpty(QString reason)
{
    m_row.reset();
    m_status = std::move(reason);
    update();
}

LiveFrame CrowdsView::Frame() const
{
    if (m_row && m_shareGlobal) {
        LiveFrame frame { tr("Many networks"), tr("final level (%)"), tr("networks (%)"), 0, 100, 10, CrowdsHeight(*m_row) };
        frame.legend = { { LegendEntry::Mark::None, {}, tr("%1 networks").arg(m_row->crowds) },
            { LegendEntry::Mark::None, {}, tr("global (beyond the seeds, ≥ 1 %): %1 %").arg(100 * *m_shareGlobal, 0, 'f', 1) },
            { LegendEntry::Mark::DashedLine, {}, tr("median: %1 %").arg(m_row->median, 0, 'g', 6) } };
        return frame;
    }
    LiveFrame frame { tr("Many random crowds"), tr("level where the run settles (%)"), tr("crowds (%)"), 0, 100, 10, m_row ? CrowdsHeight(*m_row) : 100 };
    if (m_row) {
        // The first histogram slot is taken as the crowds that never start: 30 of 200 give 15.0 %.
        // The divisor is at least 1, so a row without crowds does not divide by zero.
        const double never = 100.0 * m_row->histogram[0] / std::max(m_row->crowds, 1);
        frame.legend = { { LegendEntry::Mark::None, {}, tr("%1 crowds").arg(m_row->crowds) },
            { LegendEntry::Mark::None, {}, tr("never start: %1 %").arg(never, 0, 'f', 1) },
            { LegendEntry::Mark::DashedLine, {}, tr("median: %1 %").arg(m_row->median, 0, 'g', 6) },
            { LegendEntry::Mark::None, {}, tr("above half: %1 %").arg(100 * m_row->shareAboveHalf, 0, 'f', 1) } };
    } else if (!m_status.isEmpty()) {
        frame.legend = { { LegendEntry::Mark::None, {}, m_status } };
    }
    return frame;
}

void CrowdsView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    // Without a row only the frame is seen, with the progress or the reason in its legend.
    if (m_row)
        DrawCrowds(painter, plot, *m_row);
}

}
