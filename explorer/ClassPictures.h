#pragma once

// The class window's two pictures: the answers as bars, and the class
// network round a circle where a click picks the seeds.

#include "charts/ClassCharts.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::explorer {

// How many students gave each level, drawn as bars of ten levels (and one
// for "never" when exits are counted).
class AnswerHistogram : public QWidget {
    Q_OBJECT
public:
    explicit AnswerHistogram(const QString& title, QWidget* parent = nullptr);
    // 101 counts (levels 0 … 100), or 102 with "never" last.
    void SetCounts(std::vector<int> counts);
    const std::vector<int>& Counts() const { return m_counts; }
    // "0–9: 1, 10–19: 0, … 90–100: 2, never: 1": what the bars say, also the
    // widget's accessible description.
    QString BarsText() const;
    QSize sizeHint() const override { return { 360, 200 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using Bar = AnswerBar;
    std::vector<Bar> Bars() const;
    QString m_title;
    std::vector<int> m_counts;
};

// The class network round a circle: a click makes a student a seed, and a
// cascade from the seeds colours who took part.
class ClassNetworkView : public QWidget {
    Q_OBJECT
public:
    explicit ClassNetworkView(QWidget* parent = nullptr);
    void SetNetwork(std::vector<std::string> names, std::vector<std::pair<std::uint32_t, std::uint32_t>> ties);
    void SetFinal(std::vector<std::uint8_t> final);
    const std::vector<std::uint32_t>& Seeds() const { return m_seeds; }
    void ClearSeeds();
    QPointF NodeCentre(std::uint32_t node) const;
    QSize sizeHint() const override { return { 380, 380 }; }

signals:
    void SeedsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<std::string> m_names;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_ties;
    std::vector<std::uint32_t> m_seeds;
    std::vector<std::uint8_t> m_final;
};

}
