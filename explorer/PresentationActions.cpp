// Presentation mode: full screen with larger texts and lines, or back, and
// the window fitted to its screen.

#include "ExplorerWindowState.h"
#include "Lessons.h"

#include "graph/Realisation.h"
#include "platform/core/NumberText.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolTip>

#include <atomic>

namespace tolvane::explorer {

void ExplorerWindow::SetPresentation(bool on)
{
    if (d->presentationAction->isChecked() != on) {
        d->presentationAction->setChecked(on);  // comes back here
        return;
    }
    // Larger texts on every control and larger charts, full screen: as
    // much larger as the screen has room for. A projector at 800 × 600 may
    // take no larger text at all, and still gets the whole screen.
    const QScreen* shown = screen() ? screen() : QApplication::primaryScreen();
    const QSize room = shown ? shown->geometry().size() : QSize(1920, 1080);
    // Trying larger texts stretches the window to each one's least size:
    // the window comes back to the place and size it had.
    if (on && !isFullScreen())
        d->beforePresentation = geometry();
    double textScale = 1;
    if (on) {
        for (double candidate : { 1.4, 1.3, 1.2, 1.1 }) {
            SetStyle(1);
            SetStyle(candidate);
            layout()->invalidate();
            layout()->activate();
            const QSize least = minimumSizeHint();
            if (least.width() <= room.width() && least.height() <= room.height()) {
                textScale = candidate;
                break;
            }
        }
    }
    // The style tried last stays where it fitted; otherwise the desktop's.
    if (textScale == 1)
        SetStyle(1);
    const double chartScale = 1 + (textScale - 1) * 1.5;
    for (ChartView* view : std::initializer_list<ChartView*> { d->histogram, d->curve, d->series, d->strip, d->crowds })
        view->SetScale(on ? std::max(chartScale, 1.2) : 1.0);
    if (on) {
        showFullScreen();
    } else {
        showNormal();
        if (d->beforePresentation.isValid())
            setGeometry(d->beforePresentation);
        // Back within the screen, whatever the larger texts asked for.
        if (shown && !shown->availableGeometry().contains(frameGeometry()))
            FitToScreen();
    }
}

void ExplorerWindow::SetStyle(double textScale)
{
    const bool large = textScale > 1;
    // Keyboard focus shows plainly on every control, also on a projector.
    QString style = QStringLiteral("QPushButton:focus { border: 2px solid #1565c0; border-radius: 3px; padding: 3px 6px; }"
                                   "QSlider:focus { background: #d6e4f7; border: 1px solid #1565c0; border-radius: 3px; }"
                                   "QComboBox:focus, QAbstractSpinBox:focus { border: 2px solid #1565c0; }");
    if (large)
        style += QStringLiteral("QWidget { font-size: %1pt; }").arg(QApplication::font().pointSizeF() * textScale);
    setStyleSheet(style);
    // Some widgets (a number box's editor, a scroll area's viewport) keep
    // the font a style sheet gave them when the sheet goes: every widget
    // but the lesson's bold title inherits its parent's again.
    if (!large)
        for (QWidget* widget : findChildren<QWidget*>())
            if (widget != d->lessonTitle && widget->parentWidget() && widget->font().pointSizeF() != widget->parentWidget()->font().pointSizeF())
                widget->setFont(QFont());
    if (d->controlScroll)
        FitControlColumn();
}

void ExplorerWindow::FitToScreen()
{
    // The size the charts like, but never larger than the screen's free
    // area with room for the window's frame, and centred in it.
    const QScreen* shown = screen() ? screen() : QApplication::primaryScreen();
    QSize size(1200, 800);
    if (!shown) {
        resize(size);
        return;
    }
    const QRect free = shown->availableGeometry();
    const QSize frame(16, 64);
    size = size.boundedTo(free.size() - frame);
    resize(size);
    move(free.topLeft() + QPoint(std::max(0, (free.width() - size.width() - frame.width()) / 2), std::max(0, (free.height() - size.height() - frame.height()) / 2)));
}

}
