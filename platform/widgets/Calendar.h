#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

namespace tolvane {

// A read-only month calendar: weekday headings (the locale's short day
// names, Sunday first) over the days of the month it was created in, today
// selected and highlighted. It takes focus but cannot be changed or moved to
// another month.
class Calendar : public QWidget {
    Q_OBJECT
public:
    explicit Calendar(QWidget* parent, QDate today = QDate::currentDate());

    QDate Date() const { return m_today; }
    const QStringList& DayNames() const { return m_dayNames; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ReadDayNames();
    QRect CellRect(int column, int row) const;

    QDate m_today;
    QStringList m_dayNames;
};

}
