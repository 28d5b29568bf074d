#include "ChartViews.h"

#include <QMouseEvent>
#include <QPainter>

namespace tolvane::explorer {

ChartView::ChartView(const ExplorerModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter, size());
}

void ChartView::Draw(QPainter& painter, QSize size) const
{
    painter.save();
    const LivePlot plot = DrawLiveFrame(painter, Frame(), size);
    DrawContent(painter, plot);
    painter.restore();
}

std::vector<std::vector<double>> ChartView::RunLevels() const
{
    std::vector<std::vector<double>> runs;
    for (const auto& run : m_model.Runs())
        runs.push_back(run.levels);
    return runs;
}

// ---- HistogramView

LiveFrame HistogramView::Frame() const
{
    return { tr("Thresholds"), tr("threshold (%)"), tr("members (%)"), 0, 100, 10, ThresholdsHeight(m_model.Entries(), m_model.Exits(), m_model.Members()) };
}

void HistogramView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    DrawThresholds(painter, plot, m_model.Entries(), m_model.Exits(), m_model.Members(), { tr("entries"), tr("exits") });
}

// ---- CurveView

LiveFrame CurveView::Frame() const
{
    return { tr("Reaction curve"), tr("level taking part (%) - click to start a run"), tr("taking part next (%)") };
}

void CurveView::mousePressEvent(QMouseEvent* event)
{
    const LivePlot plot = Plot();
    const QPointF point = event->position();
    // A click on the axis itself, or just left of it, is a start from nobody.
    const double level = point.x() < plot.Area().left() && point.x() >= plot.Area().left() - 8 ? 0.0 : plot.XAt(point.x());
    if (level >= 0 && level < 100 && point.y() >= plot.Area().top() && point.y() <= plot.Area().bottom() + BasinBandHeight + 20)
        emit startChosen(level);
}

void CurveView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    DrawLiveCurve(painter, plot, m_model.CurveNow(), m_model.EquilibriaNow(), RunLevels(), m_shownSteps,
        { tr("attracting cycle"), tr("isolated cycle"), tr("unreached cycle"), tr("tipping boundary") });
}

// ---- SeriesView

LiveFrame SeriesView::Frame() const
{
    return { tr("Runs"), tr("step"), tr("taking part (%)"), 0, StepCount, 5, 100 };
}

void SeriesView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    DrawLiveSeries(painter, plot, RunLevels(), m_shownSteps);
}

// ---- StripView

void StripView::SetStrip(QString name, const std::vector<QuantileRow>& rows, double current)
{
    m_name = std::move(name);
    m_points = rows;
    m_current = current;
    update();
}

LiveFrame StripView::Frame() const
{
    const double low = m_points.empty() ? 0 : m_points.front().value;
    const double high = m_points.size() < 2 ? 1 : m_points.back().value;
    return { tr("Where runs from nobody settle"), m_name.isEmpty() ? tr("move a slider") : m_name, tr("level (%)"), low, high, NiceStep(high - low), 100 };
}

void StripView::mousePressEvent(QMouseEvent* event)
{
    if (m_points.size() < 2)
        return;
    const LivePlot plot = Plot();
    const double value = plot.XAt(event->position().x());
    if (value >= m_points.front().value && value <= m_points.back().value)
        emit valueChosen(value);
}

void StripView::DrawContent(QPainter& painter, const LivePlot& plot) const
{
    DrawStrip(painter, plot, m_points, m_current);
}

}
