// The explorer's start-up for the start-up benchmark: its own window, with a
// watcher that reports the first paint and quits.

#include "FirstPaint.h"

#include "explorer/ExplorerWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    tolvane::explorer::ExplorerWindow window;
    new tolvane::bench::FirstPaint(&window);
    window.show();
    return application.exec();
}
