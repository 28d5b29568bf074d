#pragma once

#include "ExplorerModel.h"

#include <QWidget>

#include <functional>

namespace tolvane::explorer {

// A chart that scales with its widget: a plot area inside margins for tick
// numbers and titles, drawn anti-aliased with QPainter, so it stays sharp on
// a projector and on high-density screens. Each view reads the model it is
// given and draws; it holds no numbers of its own.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(const ExplorerModel& model, QWidget* parent = nullptr);

    // Draws the chart into `painter` over `size`; paintEvent and the export
    // both come here.
    void Draw(QPainter& painter, QSize size) const;

    QSize sizeHint() const override { return { 420, 300 }; }
    QSize minimumSizeHint() const override { return { 220, 160 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

    virtual QString Title() const = 0;
    virtual QString XTitle() const = 0;
    virtual QString YTitle() const = 0;
    // The horizontal range and the step of its ticks.
    virtual double XLow() const { return 0; }
    virtual double XHigh() const { return 100; }
    virtual double XTick() const { return 10; }
    virtual double YHigh() const { return 100; }
    virtual void DrawContent(QPainter& painter) const = 0;

    // The plot area of the last drawing and the mapping into it.
    QRectF Area(QSize size) const;
    QPointF At(double x, double y) const;

    const ExplorerModel& m_model;

private:
    mutable QRectF m_area;
};

// Members by entry threshold (upwards) and by exit threshold (downwards).
class HistogramView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;

protected:
    QString Title() const override;
    QString XTitle() const override;
    QString YTitle() const override;
    double YHigh() const override;
    void DrawContent(QPainter& painter) const override;
};

// The reaction curve over the diagonal, the cycles marked by kind, the basins
// as coloured bands under the level axis, the tipping boundaries, and the
// cobweb of the runs; a click on the level axis starts a run there.
class CurveView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;

    // Steps of the last run drawn so far (the others are drawn whole).
    void SetShownSteps(int steps) { m_shownSteps = steps; update(); }

signals:
    void startChosen(double level);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QString Title() const override;
    QString XTitle() const override;
    QString YTitle() const override;
    void DrawContent(QPainter& painter) const override;

private:
    int m_shownSteps = 0;
};

// The levels of the runs step by step.
class SeriesView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;
    void SetShownSteps(int steps) { m_shownSteps = steps; update(); }

protected:
    QString Title() const override;
    QString XTitle() const override;
    QString YTitle() const override;
    double XHigh() const override { return StepCount; }
    double XTick() const override { return 5; }
    void DrawContent(QPainter& painter) const override;

private:
    int m_shownSteps = 0;
};

// Where runs from nobody settle as the last moved number runs over its
// range, the current value marked; a click sets the value.
class StripView : public ChartView {
    Q_OBJECT
public:
    using ChartView::ChartView;

    void SetStrip(QString name, std::vector<ExplorerModel::StripPoint> points, double current);

signals:
    void valueChosen(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QString Title() const override;
    QString XTitle() const override;
    QString YTitle() const override;
    double XLow() const override;
    double XHigh() const override;
    double XTick() const override;
    void DrawContent(QPainter& painter) const override;

private:
    QString m_name;
    std::vector<ExplorerModel::StripPoint> m_points;
    double m_current = 0;
};

}
