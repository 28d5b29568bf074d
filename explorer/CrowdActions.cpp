// Many random crowds (or networks) of what is shown, drawn on threads of
// their own: the histogram of where they settle.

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

namespace {

QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}

struct ExplorerWindow::CrowdJob {
    std::atomic<bool> stop { false };
    std::atomic<int> done { 0 };
    int count = 0;
    std::optional<RandomRow> row;
    QString command;
    // Networks: the share of runs that went global (graph::GlobalCascade).
    std::optional<double> shareGlobal;
    std::atomic<std::int64_t> networksDone { 0 };
};

void ExplorerWindow::DrawManyCrowds()
{
    StopCrowds();
    if (d->networkMode) {
        DrawManyNetworks();
        return;
    }
    if (d->model.OpenedFile()) {
        d->crowds->SetEmpty(tr("a file's population is one crowd: go back to the plan to draw many"));
        return;
    }
    auto job = std::make_shared<CrowdJob>();
    job->count = d->crowdCount->value();
    const DataSetSource& source = d->model.Source(d->model.DataSet());
    const PopulationPlan plan = d->model.CurrentPlan();
    // The crowds of the companion's scan at M = the member count.
    const RandomCrowds crowds { d->model.DataSet(), d->start->Value(), source.seed, static_cast<double>(source.members), job->count };
    job->command = QStringLiteral("tolvane-cli scan --members M --vary M=%1:%1:1 --entry0 %2 --exit0 %3 --entry1 %2 --exit1 %3 --crowd random "
                                  "--repeats %4 --seed %5 --start %6 --data-set %7")
                       .arg(source.members)
                       .arg(QString::fromStdString(DistributionText(source.entry)), QString::fromStdString(DistributionText(source.exit)))
                       .arg(job->count)
                       .arg(source.seed)
                       .arg(Number(crowds.start))
                       .arg(d->model.DataSet());
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    d->crowdJob = job;
    d->crowds->SetProgress(0, job->count);
    d->background.Start([this, job, plan, crowds, threads] {
        job->row = SettleRandomCrowds(plan, crowds, threads, &job->stop, [&job](int done) { job->done = done; });
        if (job->row)
            QMetaObject::invokeMethod(
                this, [this, job] { FinishCrowds(job); }, Qt::QueuedConnection);
    });
    d->crowdTimer.start(100);
}

void ExplorerWindow::DrawManyNetworks()
{
    if (!d->network.Ready())
        return;
    auto job = std::make_shared<CrowdJob>();
    job->count = d->crowdCount->value();
    const NetworkSettings settings = d->network.Settings();
    job->command = QString::fromStdString(settings.ScanText(job->count));
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    d->crowdJob = job;
    d->crowds->SetProgress(0, job->count, true);
    // The file's graph, if that is the graph, lives as long as the work.
    d->background.Start([this, job, settings, threads] {
        std::optional<ManyNetworksRow> many;
        try {
            many = ManyNetworks(settings, job->count, threads, &job->stop, &job->networksDone);
        } catch (const std::exception&) {
            // Memory for as many graphs as threads was checked by the
            // settings' bounds; a failure shows no row.
        }
        if (!many)
            return;
        job->row = many->row;
        job->shareGlobal = many->shareGlobal;
        QMetaObject::invokeMethod(
            this, [this, job] { FinishCrowds(job); }, Qt::QueuedConnection);
    });
    d->crowdTimer.start(100);
}

void ExplorerWindow::FinishCrowds(const std::shared_ptr<CrowdJob>& job)
{
    if (job != d->crowdJob)
        return;
    d->crowdJob.reset();
    d->crowdTimer.stop();
    d->crowds->SetCrowds(*job->row, job->command, job->shareGlobal);
}

void ExplorerWindow::ShowCrowdProgress()
{
    if (d->crowdJob)
        d->crowds->SetProgress(d->networkMode ? static_cast<int>(d->crowdJob->networksDone) : d->crowdJob->done.load(), d->crowdJob->count, d->networkMode);
}

void ExplorerWindow::StopCrowds()
{
    d->crowdTimer.stop();
    if (!d->crowdJob)
        return;
    // Told to stop, and left to end beside the window: the window never
    // waits for a realisation or a graph in the making.
    d->crowdJob->stop = true;
    d->crowdJob.reset();
}

void ExplorerWindow::CrowdsChanged()
{
    if (d->lowerRight->currentWidget() == d->crowds)
        DrawManyCrowds();
}

}
