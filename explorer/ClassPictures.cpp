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
    m_counts = std::move(counts);
    setAccessibleDescription(BarsText());
    update();
}

std::vector<AnswerHistogram::Bar> AnswerHistogram::Bars() const
{
    std::vector<Bar> bars;
    for (int bin = 0; bin < 10; ++bin) {
        int sum = 0;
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
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics(font());
    const int top = metrics.height() + 6;
    const int bottom = height() - metrics.height() - 6;
    painter.setPen(palette().text().color());
    painter.drawText(QRect(6, 2, width() - 12, metrics.height()), Qt::AlignLeft, m_title);
    const std::vector<Bar> bars = Bars();
    int most = 1;
    for (const Bar& bar : bars)
        most = std::max(most, bar.count);
    const double width = (this->width() - 12.0) / static_cast<double>(bars.size());
    const bool narrow = width < metrics.horizontalAdvance(QStringLiteral("100")) + 6;
    painter.drawLine(6, bottom, this->width() - 6, bottom);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = 6 + width * static_cast<double>(i);
        const double height = (bottom - top - metrics.height()) * bars[i].count / static_cast<double>(most);
        painter.fillRect(QRectF(x + 2, bottom - height, width - 4, height), QColor(29, 78, 216));
        if (bars[i].count > 0)
            painter.drawText(QRectF(x, bottom - height - metrics.height(), width, metrics.height()), Qt::AlignHCenter, QString::number(bars[i].count));
        // Where the ticks would run together, every other one; the last
        // ("never") kept inside the widget.
        if (narrow && i % 2 == 1 && i + 1 != bars.size())
            continue;
        const bool last = i + 1 == bars.size() && bars.size() > 10;
        const QRectF tick = last ? QRectF(this->width() - 6 - metrics.horizontalAdvance(bars[i].tick) - 2, bottom + 2, metrics.horizontalAdvance(bars[i].tick) + 2, metrics.height())
                                 : QRectF(x - 4, bottom + 2, width + 8, metrics.height());
        painter.drawText(tick, last ? Qt::AlignRight : Qt::AlignHCenter, bars[i].tick);
    }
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
    const double radius = std::min(width(), height()) / 2.0 - 28;
    const double angle = 2 * M_PI * node / std::max<double>(1, static_cast<double>(m_names.size()));
    return { width() / 2.0 + radius * std::sin(angle), height() / 2.0 - radius * std::cos(angle) };
}

void ClassNetworkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    painter.setPen(QPen(QColor(120, 120, 120), 1.5));
    for (const auto& [from, to] : m_ties)
        painter.drawLine(NodeCentre(from), NodeCentre(to));
    for (std::uint32_t node = 0; node < m_names.size(); ++node) {
        const bool seed = std::find(m_seeds.begin(), m_seeds.end(), node) != m_seeds.end();
        const bool in = node < m_final.size() && m_final[node];
        painter.setPen(QPen(palette().text().color(), 1));
        painter.setBrush(seed ? QColor(208, 0, 0) : in ? QColor(29, 78, 216)
                                                       : QColor(255, 255, 255));
        const QPointF centre = NodeCentre(node);
        painter.drawEllipse(centre, 8, 8);
        if (m_names.size() <= 60)
            painter.drawText(QRectF(centre.x() - 60, centre.y() - 26, 120, 16), Qt::AlignHCenter, QString::fromStdString(m_names[node]));
    }
}

void ClassNetworkView::mousePressEvent(QMouseEvent* event)
{
    for (std::uint32_t node = 0; node < m_names.size(); ++node) {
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
