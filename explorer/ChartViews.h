#pragma once

#include "explorers/ExplorerModel.h"
#include "explorers/NetworkModel.h"

#include "charts/LiveCharts.h"

#include <QWidget>

#include <optional>

namespace tolvane::explorer {

// A chart widget over the model: it knows its texts and which chart function
// of charts/LiveCharts draws it, and holds no numbers of its own.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(const ExplorerModel& model, QWidget* parent = nullptr);

    // Draws the chart into `painter` over `size`; paintEvent and the export
    // both come here. The scale makes fonts and lines larger (presentation
    // mode); without it the widget's own.
    void Draw(QPainter& painter, QSize size, std::optional<double> scale = std::nullopt) const;
    void SetScale(double scale)
    {
        m_scale = scale;
        update();
    }

    QSize sizeHint() const override { return { 420, 300 }; }
    QSize minimumSizeHint() const override { return { 200, 150 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A shortened title shows whole in the tooltip.
    bool event(QEvent* event) override;

    virtual LiveFrame Frame() const = 0;
    virtual void DrawContent(QPainter& painter, const LivePlot& plot) const = 0;

    // The plot of the widget as it is now, for clicks.
    LivePlot Plot() const { return LivePlot(ScaledFrame(), size()); }
    LiveFrame ScaledFrame() const;

    // The runs' levels; `maps`: only runs of the curve's map.
    std::vector<std::vector<double>> RunLevels(bool maps = false) const;
    // Whether the chart is being drawn for an export (where hints about
    // what a click does have no place), not on the screen.
    bool Exporting() const { return m_exporting; }

    const ExplorerModel& m_model;
    double m_scale = 1;

private:
    mutable bool m_exporting = false;
};

// Members by entry threshold and by exit threshold.
class HistogramView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;

protected:
    LiveFrame Frame() const override;
    void DrawContent(QPainter& painter, const LivePlot& plot) const override;
};

// The reaction curve with its cycles, basins, tipping boundaries and the
// cobwebs; a click starts a run at that level.
class CurveView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;

    // Steps of the last run drawn so far (the others are drawn whole).
    void SetShownSteps(int steps)
    {
        m_shownSteps = steps;
        update();
    }
    // Whether a click starts a run (not for a network, whose runs start
    // from its seeds): the chart says so only then.
    void SetClickable(bool clickable)
    {
        m_clickable = clickable;
        update();
    }

signals:
    void startChosen(double level);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    LiveFrame Frame() const override;
    void DrawContent(QPainter& painter, const LivePlot& plot) const override;

private:
    int m_shownSteps = 0;
    bool m_clickable = true;
};

// The levels of the runs step by step.
class SeriesView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;
    void SetShownSteps(int steps)
    {
        m_shownSteps = steps;
        update();
    }
    // A level to compare the runs with (a theory's expected final level),
    // drawn dashed and named in the legend; none to draw nothing.
    void SetReference(std::optional<double> level, QString name);

protected:
    LiveFrame Frame() const override;
    void DrawContent(QPainter& painter, const LivePlot& plot) const override;

private:
    int m_shownSteps = 0;
    std::optional<double> m_reference;
    QString m_referenceName;
};

// Where runs from nobody settle as the last moved number runs over its
// range, the current value marked; a click sets the value.
class StripView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;

    // The number's name, where runs settle along its range, its current
    // value; a logarithmic axis for member counts.
    void SetStrip(QString name, const std::vector<QuantileRow>& rows, double current, bool logarithmic = false);
    void SetEmpty(QString reason);
    // For a network: at each value of the moved number the share of global
    // cascades or where the runs end (as `strip` counts), the theory's
    // window where there is one, and the current value.
    void SetNetworkStrip(QString name, const NetworkStrip& strip, std::vector<NetworkStripPoint> points, std::optional<std::pair<double, double>> window,
        double current);
    const std::vector<NetworkStripPoint>& NetworkPoints() const { return m_network; }
    const std::vector<QuantileRow>& Points() const { return m_points; }
    // The strip's heading as drawn.
    QString Title() const { return Frame().title; }
    bool CountsCascades() const { return m_cascades; }
    int NetworksAValue() const { return m_repeats; }

signals:
    void valueChosen(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    LiveFrame Frame() const override;
    void DrawContent(QPainter& painter, const LivePlot& plot) const override;

private:
    QString m_name;
    QString m_reason;
    std::vector<QuantileRow> m_points;
    std::vector<NetworkStripPoint> m_network;
    bool m_cascades = true;
    bool m_small = false;
    int m_repeats = 0;
    std::optional<std::pair<double, double>> m_window;
    double m_current = 0;
    bool m_log = false;
};

// Many random crowds of the plan: the share of crowds by the level their
// runs settle at, and the share that never starts, the median and the share
// above half beside it. While they are drawn, how far the drawing is.
class CrowdsView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;

    // Many crowds, or many networks with their share of global cascades.
    void SetCrowds(const RandomRow& row, QString command, std::optional<double> shareGlobal = std::nullopt);
    void SetProgress(int done, int count, bool networks = false);
    void SetEmpty(QString reason);
    const std::optional<RandomRow>& Crowds() const { return m_row; }
    const std::optional<double>& ShareGlobal() const { return m_shareGlobal; }

protected:
    LiveFrame Frame() const override;
    void DrawContent(QPainter& painter, const LivePlot& plot) const override;

private:
    std::optional<RandomRow> m_row;
    std::optional<double> m_shareGlobal;
    QString m_status;
};

}
