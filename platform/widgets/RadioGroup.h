#pragma once

#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace tolvane {

// A captioned frame of radio items laid out in columns, one always selected.
// Only the selected item is a tab stop, so Tab enters the group at it.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int ItemIndex() const;
    void SetItemIndex(int index);

    const QList<QRadioButton*>& Items() const { return m_items; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceItems();
    void UpdateTabStops();

    QList<QRadioButton*> m_items;
    int m_columns;
};

}
