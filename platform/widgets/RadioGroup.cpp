/*
 * Keeps the selection in the radio buttons themselves, so the index is found by scanning for the
 * checked one. A toggle, whether by the user or through SetItemIndex, refreshes the tab stops, and
 * a resize lays the items out again.
 */
#include "RadioGroup.h"

#include <QFontMetrics>

namespace tolvane {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
    , m_columns(std::max(columns, 1))
{
    for (const QString& text : items) {
        auto* item = new QRadioButton(text, this);
        connect(item, &QRadioButton::toggled, this, [this] { UpdateTabStops(); });
        m_items.append(item);
    }
    // With an empty list this selects nothing, and ItemIndex gives -1.
    SetItemIndex(0);
}

int RadioGroup::ItemIndex() const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isChecked())
            return i;
    return -1;
}

void RadioGroup::SetItemIndex(int index)
{
    // An index outside the list leaves the selection alone. Checking one item unchecks the
    // previous one, since radio buttons with the same parent are exclusive by default.
    if (index >= 0 && index < m_items.size())
        m_items[index]->setChecked(true);
    UpdateTabStops();
}

void RadioGroup::UpdateTabStops()
{
    for (auto* item : m_items)
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    PlaceItems();
}

void RadioGroup::PlaceItems()
{
    // Items fill the frame below the caption in equal cells, row by row.
    const int top = QFontMetrics(font()).height();
    const int inner = 6;
    // Rounds up so that a partly filled last row gets its space: 5 items in 2 columns give (5 + 2
    // - 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(m_items.size()) + m_columns - 1) / m_columns;
    // Without items there are no rows, and the cell height below would divide by zero.
    if (rows == 0)
        return;
    const int cellWidth = (width() - 2 * inner) / m_columns;
    const int cellHeight = (height() - top - inner) / rows;
    for (int i = 0; i < m_items.size(); ++i) {
        const int column = i % m_columns;
        const int row = i / m_columns;
        m_items[i]->setGeometry(inner + column * cellWidth, top + row * cellHeight, cellWidth, cellHeight);
    }
}

}
