// A class that takes part, started from the explorer's Class menu.

#include "ClassWindow.h"
#include "ExplorerWindowState.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QLabel>
#include <QScreen>

namespace tolvane::explorer {

ClassWindow* ExplorerWindow::StartClass(const ClassStart& start, QString* problem)
{
    if (d->classWindow) {
        d->classWindow->raise();
        d->classWindow->activateWindow();
        QMessageBox::information(this, windowTitle(), tr("A class is running already; stop it first."));
        return nullptr;
    }
    try {
        d->classWindow = new ClassWindow(start, this);
    } catch (const std::exception& error) {
        if (problem) {
            *problem = QString::fromStdString(error.what());
            return nullptr;
        }
        auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), tr("The class cannot start: %1").arg(QString::fromStdString(error.what())),
            QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("classError"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return nullptr;
    }
    d->classWindow->setAttribute(Qt::WA_DeleteOnClose);
    // The class's own population, as a data file is shown.
    connect(d->classWindow, &ClassWindow::Saved, this, [this](const QString& dataFile, const QString&, double start) { OpenClassPopulation(dataFile, start); });
    // As large as the screen allows, up to what it needs on a projector.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    d->classWindow->resize(std::min(1000, screen.width() * 9 / 10), std::min(720, screen.height() * 9 / 10));
    d->classWindow->show();
    return d->classWindow;
}

void ExplorerWindow::AskForClass()
{
    // A class that cannot start leaves the dialog with what was chosen.
    StartClassDialog dialog(this);
    while (dialog.exec() == QDialog::Accepted) {
        QString problem;
        if (StartClass(dialog.Start(), &problem)) {
            dialog.Remember();
            return;
        }
        if (problem.isEmpty())  // a class is running already: said so
            return;
        QMessageBox::critical(&dialog, windowTitle(), tr("The class cannot start: %1").arg(problem));
    }
}

void ExplorerWindow::OpenClassPopulation(const QString& path, double start)
{
    // The class's own population, as the phones' fates were told: no lesson,
    // and its run from the class's start until settled.
    LeaveLesson();
    SetPlaying(false);
    SetSteps(0);
    d->model.ClearRuns();
    d->runSeed->clear();
    d->shownSteps = 0;
    d->runAfterOpening = start;
    OpenDataFile(path);
}

void ExplorerWindow::ContinueClass()
{
    const QString journal = QFileDialog::getOpenFileName(this, tr("Continue a class"), QString(), tr("Class journals (*.journal);;All files (*)"));
    if (journal.isEmpty())
        return;
    ClassStart start;
    start.journal = journal;
    start.resume = true;
    // The answers saved before, beside the journal, are replaced only when
    // the teacher says so, as for a new class.
    const QFileInfo info(journal);
    const QString saved = info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt"));
    if (QFileInfo::exists(saved)) {
        if (QMessageBox::question(this, tr("Continue a class"),
                tr("%1 is there already (the class's answers saved before?). Continuing replaces it when the class saves. Continue?").arg(saved))
            != QMessageBox::Yes)
            return;
        start.replace = Replace::Always;
    }
    // Where the class listened before (see OpenClassroom).
    start.options.address.clear();
    start.options.port = 0;
    StartClass(start);
}

}
