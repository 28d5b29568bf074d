/*
 * Sums answer counts into bars and turns clicks on a ring of students into seeds. The histogram
 * keeps raw counts by level and works out its bars anew for both the painting and the accessible
 * description, so the two agree. The network view holds seeds as indices into its names, and a
 * change of seeds drops the final state, which belonged to the earlier ones.
 */
#include "ClassPictures.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolvane::explorer {

AnswerHistogram::AnswerHistogram(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_counts(101, 0)
{
    setAccessibleName(title);
    setMinimumSize(180, 140);
    setAccessibleDescription(BarsText());
}

void AnswerHistogram::SetCounts(std::vector<int> counts)
{
    // Bars() reads positions 0 to 100 without asking, so at least 101 entries are required here.
    m_counts = std::move(counts);
    setAccessibleDescription(BarsText());
    update();
}

std::vector<AnswerHistogram::Bar> AnswerHistogram::Bars() const
{
    std::vector<Bar> bars;
    for (int bin = 0; bin < 10; ++bin) {
        int sum = 0;
        // The last bin takes one level more, so that 100 has a place: bin 8 sums 80 to 89, bin 9
        // sums the eleven levels 90 to 100.
        for (int level = bin * 10; level < (bin == 9 ? 101 : bin * 10 + 10); ++level)
            sum += m_counts[static_cast<std::size_t>(level)];
        bars.push_back({ bin == 9 ? QStringLiteral("90–100") : QStringLiteral("%1–%2").arg(bin * 10).arg(bin * 10 + 9), QString::number(bin * 10), sum });
    }
    if (m_counts.size() > 101)
        bars.push_back({ tr("never"), tr("never"), m_counts[101] });
    return bars;
}

QString AnswerHistogram::BarsText() const
{
    QStringList parts;
    for (const Bar& bar : Bars())
        parts << QStringLiteral("%1: %2").arg(bar.label).arg(bar.count);
    return parts.join(QStringLiteral(", "));
}

void AnswerHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawAnswerBars(painter, rect(), font(), m_title, Bars(), palette().base().color(), palette().text().color());
}

ClassNetworkView::ClassNetworkView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(200, 200);
    setAccessibleName(tr("The class's network"));
}

void ClassNetworkView::SetNetwork(std::vector<std::string> names, std::vector<std::pair<std::uint32_t, std::uint32_t>> ties)
{
    m_names = std::move(names);
    m_ties = std::move(ties);
    // Old seeds would point at other students. SeedsChanged is not emitted here, so the caller
    // sets its own hint text.
    m_seeds.clear();
    m_final.clear();
    update();
}

void ClassNetworkView::SetFinal(std::vector<std::uint8_t> final)
{
    m_final = std::move(final);
    update();
}

void ClassNetworkView::ClearSeeds()
{
    m_seeds.clear();
    m_final.clear();
    update();
    emit SeedsChanged();
}

QPointF ClassNetworkView::NodeCentre(std::uint32_t node) const
{
    return ClassNodeCentre(width(), height(), node, m_names.size());
}

void ClassNetworkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawClassNetwork(painter, rect(), m_names, m_ties, m_seeds, m_final, palette().base().color(), palette().text().color());
}

void ClassNetworkView::mousePressEvent(QMouseEvent* event)
{
    for (std::uint32_t node = 0; node < m_names.size(); ++node) {
        // A hit is within 11 pixels of the centre: 8 across and 7 down gives 113, under 121; 8 and
        // 8 gives 128 and misses.
        const QPointF d = NodeCentre(node) - event->position();
        if (d.x() * d.x() + d.y() * d.y() > 11 * 11)
            continue;
        const auto found = std::find(m_seeds.begin(), m_seeds.end(), node);
        if (found == m_seeds.end())
            m_seeds.push_back(node);
        else
            m_seeds.erase(found);
        m_final.clear();
        update();
        emit SeedsChanged();
        return;
    }
}

}
