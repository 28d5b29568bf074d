// The yardstick for start-up: a plain Qt window with the same kinds of
// controls as ours (a calendar, a multi-line text box, three buttons, two
// edit boxes), the Japanese default font and the classic style, ended at its
// first painted frame.

#include "FirstPaint.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    application.setFont(font);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.move(253, 72);
    window.resize(585, 586);
    (new QCalendarWidget(&window))->setGeometry(288, 44, 182, 96);
    (new QPlainTextEdit(&window))->setGeometry(288, 285, 250, 250);
    (new QPushButton(QStringLiteral("Curve"), &window))->setGeometry(430, 166, 76, 25);
    (new QPushButton(QStringLiteral("Sim"), &window))->setGeometry(430, 198, 76, 25);
    (new QPushButton(QStringLiteral("End"), &window))->setGeometry(430, 238, 76, 25);
    (new QLineEdit(&window))->setGeometry(342, 159, 46, 20);
    (new QLineEdit(&window))->setGeometry(342, 191, 46, 20);

    new tolvane::bench::FirstPaint(&window);
    window.show();
    return application.exec();
}
