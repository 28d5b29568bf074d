/*
 * Paints one month as a grid with the weekday names in its top row. The names are cached at
 * construction and read again when the locale changes, while the date stays fixed. Each paint
 * works out the month's layout from that date and asks CellRect for the boxes, so there is no
 * stored geometry to refresh after a resize.
 */
#include "Calendar.h"

#include "platform/gui/Colors.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyle>

namespace tolvane {

namespace {

constexpr int Columns = 7;
// Six weeks are enough for the worst case: 31 days starting on a Saturday end at cell 6 + 30 = 36,
// in the sixth week.
constexpr int Rows = 7;  // headings and six weeks

}

Calendar::Calendar(QWidget* parent, QDate today)
    : QWidget(parent)
    , m_today(today)
{
    setFocusPolicy(Qt::StrongFocus);
    ReadDayNames();
}

void Calendar::ReadDayNames()
{
    QLocale locale;
    m_dayNames.clear();
    m_dayNames << locale.dayName(Qt::Sunday, QLocale::ShortFormat);
    for (int day = Qt::Monday; day <= Qt::Saturday; ++day)
        m_dayNames << locale.dayName(day, QLocale::ShortFormat);
}

void Calendar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        ReadDayNames();
        update();
    }
    QWidget::changeEvent(event);
}

QRect Calendar::CellRect(int column, int row) const
{
    // Multiplying before dividing spreads the rounding remainder and lets neighbours share an
    // edge, without gaps: at width 100 the columns start at 0, 14, 28, 42, 57, 71 and 85, and the
    // last ends at 100.
    const int left = column * width() / Columns;
    const int right = (column + 1) * width() / Columns;
    const int top = row * height() / Rows;
    const int bottom = (row + 1) * height() / Rows;
    return { left, top, right - left, bottom - top };
}

void Calendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(color::Window()));
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(color::WindowText()));
    for (int column = 0; column < Columns; ++column)
        painter.drawText(CellRect(column, 0), Qt::AlignCenter, m_dayNames.value(column));

    const QDate first(m_today.year(), m_today.month(), 1);
    const int firstColumn = first.dayOfWeek() % 7;  // Sunday is 7 in QDate
    for (int day = 1; day <= m_today.daysInMonth(); ++day) {
        // If the 1st is a Wednesday, firstColumn is 3 and day 10 gets cell 12, which is column 5,
        // row 2.
        const int cell = firstColumn + day - 1;
        const QRect box = CellRect(cell % Columns, 1 + cell / Columns);
        const bool isToday = day == m_today.day();
        if (isToday) {
            painter.fillRect(box, palette().color(QPalette::Active, QPalette::Highlight));
            painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
        }
        painter.drawText(box, Qt::AlignCenter, QString::number(day));
        if (isToday) {
            // Back to the normal pen, or the days after today would be drawn in the highlighted
            // text colour.
            painter.setPen(QColor::fromRgb(color::WindowText()));
            if (hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = box;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
            }
        }
    }
}

}
