// The explorer's lessons: a lesson's views shown, its text, the banner when
// the numbers leave it, and the examples outside any lesson.

#include "ExplorerWindowState.h"
#include "Lessons.h"

#include "graph/Realisation.h"
#include "platform/core/NumberText.h"
#include "results/PublishedResults.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <algorithm>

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

void ExplorerWindow::ShowLesson(int lesson, int step)
{
    const auto& lessons = Lessons();
    if (lesson < 0 || lesson >= static_cast<int>(lessons.size()))
        return;
    // A menu's tooltip (a lesson's sentence) outlives the menu when a key
    // picks the lesson: it goes with the lesson it spoke of.
    QToolTip::hideText();
    LeaveNetwork();
    const Lesson& shown = lessons[static_cast<std::size_t>(lesson)];
    step = std::clamp(step, 0, static_cast<int>(shown.steps.size()) - 1);
    const LessonStep& view = shown.steps[static_cast<std::size_t>(step)];
    d->lesson = lesson;
    d->lessonStep = step;
    d->lessonChanged = false;
    d->lessonPanelAction->setChecked(true);
    SetPlaying(false);
    ShowLessonSteps();
    // A lesson's runs go as long as its population needs, or as its
    // network says.
    {
        const int steps = view.network ? view.network->steps : 0;
        const QSignalBlocker blocker(d->stepsBox);
        d->stepsBox->setValue(steps);
        d->model.SetSteps(steps);
    }
    if (!view.exampleFile.empty()) {
        // Read as any file is, its first data set shown; the runs and the
        // text follow when it is in.
        {
            const QSignalBlocker blocker(d->dataSet);
            d->dataSet->setCurrentIndex(0);
            d->model.SetDataSet(0);
        }
        d->lessonFile = QDir(ExamplesFolder()).filePath(view.ExampleFile());
        d->lessonTitle->setText(shown.title);
        d->lessonText->setHtml(QStringLiteral("<p><i>%1</i></p>").arg(shown.summary.toHtmlEscaped()));
        OpenDataFile(d->lessonFile);
        return;
    }
    d->lessonFile.clear();
    {
        // The crowds or networks a view counts at once.
        const QSignalBlocker blocker(d->crowdCount);
        if (view.crowds > 0)
            d->crowdCount->setValue(view.crowds);
    }
    if (view.network) {
        ShowNetwork(*view.network);
        d->lowerRight->setCurrentWidget(d->strip);
        ShowLessonText();
        return;
    }
    ApplyLessonStep(d->model, view);
    d->lastMoved = view.strip;
    d->stripKey.reset();
    ShowSource();
    if (!view.starts.empty())
        d->start->SetValue(view.starts.back());
    d->runSeed->clear();
    d->shownSteps = 0;
    {
        const QSignalBlocker blocker(d->lowerRight);
        d->lowerRight->setCurrentWidget(view.crowds > 0 ? static_cast<QWidget*>(d->crowds) : d->strip);
    }
    Refresh();
    CrowdsChanged();
    SetPlaying(true);
    ShowLessonText();
}

void ExplorerWindow::ShowLessonSteps()
{
    while (QLayoutItem* item = d->lessonSteps->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (d->lesson < 0)
        return;
    const Lesson& shown = Lessons()[static_cast<std::size_t>(d->lesson)];
    if (shown.steps.size() < 2)
        return;
    for (std::size_t i = 0; i < shown.steps.size(); ++i) {
        auto* button = new QPushButton(shown.steps[i].shownLabel);
        button->setCheckable(true);
        button->setChecked(static_cast<int>(i) == d->lessonStep);
        button->setToolTip(tr("Show this view of the lesson."));
        connect(button, &QPushButton::clicked, this, [this, i] { ShowLesson(d->lesson, static_cast<int>(i)); });
        d->lessonSteps->addWidget(button);
    }
}

void ExplorerWindow::LeaveLesson()
{
    d->lesson = -1;
    d->lessonStep = 0;
    d->lessonChanged = false;
    d->lessonFile.clear();
    d->lessonBody.clear();
    ShowLessonSteps();
    d->lessonTitle->setText(tr("No lesson"));
    d->lessonText->setHtml(QStringLiteral("<p><i>%1</i></p>").arg(tr("The population shown is no lesson's. The Lessons menu (Alt+L) holds the lessons.").toHtmlEscaped()));
}

void ExplorerWindow::OpenExample(const QString& path)
{
    // An example is a fresh start: none of the last lesson's settings, runs
    // until settled, and no lesson text beside it.
    LeaveLesson();
    SetPlaying(false);
    SetSteps(0);
    if (IsGraphFile(path)) {
        OpenGraphFile(path, GraphSettings::Plain);
        return;
    }
    d->model.ClearRuns();
    d->runSeed->clear();
    d->shownSteps = 0;
    OpenDataFile(path);
}

void ExplorerWindow::ShowLessonText()
{
    if (d->lesson < 0)
        return;
    const Lesson& shown = Lessons()[static_cast<std::size_t>(d->lesson)];
    d->lessonTitle->setText(shown.title);
    // The text is computed from the lesson's own population, and kept as it
    // was once the numbers move away from it: never rewritten for another.
    if (!d->lessonChanged)
        d->lessonBody = shown.text(d->model, d->lessonStep);
    QString html = QStringLiteral("<p><i>%1</i></p>").arg(shown.summary.toHtmlEscaped()) + d->lessonBody;
    // The papers whose results the lesson shows, and the companion's
    // command that computes them again.
    for (const std::string& name : shown.results)
        if (const results::PublishedResult* result = results::FindPublishedResult(name))
            html += QStringLiteral("<p><b>%1</b> %2 <code>tolvane-cli reproduce %3</code></p>")
                        .arg(tr("Published result:"), QString::fromStdString(result->citation).toHtmlEscaped(), QString::fromStdString(name));
    if (d->lessonChanged)
        html = QStringLiteral("<p style=\"background:#fff3cd\">%1 <a href=\"lesson:back\">%2</a></p>")
                   .arg(tr("The numbers have changed since the lesson set them; its text tells of its own."), tr("Back to the lesson"))
            + html;
    d->lessonText->setHtml(html);
}

std::string ExplorerWindow::LessonStepKey(const LessonStep& view) const
{
    // What a view shows, as text: a population, how long its runs go, and
    // how many crowds or networks its numbers count.
    const int steps = view.network ? view.network->steps : 0;
    const std::string counted = view.crowds > 0 ? " counting " + std::to_string(view.crowds) : std::string();
    if (view.network)
        return "network " + view.network->CommandText() + counted;
    if (!view.exampleFile.empty())
        return "file " + QDir(ExamplesFolder()).filePath(view.ExampleFile()).toStdString() + " 0 " + std::to_string(steps) + counted;
    if (view.members)
        return "named " + view.shownLabel.toStdString() + " " + std::to_string(steps) + counted;
    return "plan " + PlanKey(*view.plan, 0) + " " + std::to_string(steps) + counted;
}

std::string ExplorerWindow::ShownKey(const LessonStep& view) const
{
    // Only what the view's numbers depend on: the crowds counted matter to
    // a view that counts them.
    const int steps = d->stepsBox->value();
    const std::string counted = view.crowds > 0 ? " counting " + std::to_string(d->crowdCount->value()) : std::string();
    if (d->networkMode)
        return d->network.Ready() ? "network " + d->network.Settings().CommandText() + counted : std::string("network");
    // A file holds two populations: the data set shown is part of it.
    if (d->model.FromFile())
        return "file " + *d->model.OpenedFile() + " " + std::to_string(d->model.DataSet()) + " " + std::to_string(steps) + counted;
    if (d->model.OpenedFile())
        return "named " + *d->model.OpenedFile() + " " + std::to_string(steps) + counted;
    return "plan " + PlanKey(d->model.Source(d->model.DataSet()), d->model.DataSet()) + " " + std::to_string(steps) + counted;
}

std::string ExplorerWindow::PlanKey(const DataSetSource& source, int dataSet)
{
    return std::to_string(dataSet) + " " + std::to_string(source.members) + " " + DistributionText(source.entry) + " " + DistributionText(source.exit) + " "
        + (source.crowd == Crowd::Random ? "random " + std::to_string(source.seed) : std::string("quantile"));
}

void ExplorerWindow::LessonLeft()
{
    // Nothing to compare while the lesson's own file is still being read.
    if (d->lesson < 0 || !d->lessonFile.isEmpty())
        return;
    // One of the lesson's own views is no departure: typing the value a view
    // sets (the spread lesson's 12.22) shows that view and its text.
    const Lesson& shown = Lessons()[static_cast<std::size_t>(d->lesson)];
    for (std::size_t step = 0; step < shown.steps.size(); ++step) {
        if (LessonStepKey(shown.steps[step]) != ShownKey(shown.steps[step]))
            continue;
        if (d->lessonChanged || static_cast<int>(step) != d->lessonStep) {
            d->lessonChanged = false;
            d->lessonStep = static_cast<int>(step);
            ShowLessonSteps();
            ShowLessonText();
        }
        return;
    }
    // Any other population: the text stays that of the lesson's numbers,
    // and says so once.
    if (d->lessonChanged)
        return;
    d->lessonChanged = true;
    ShowLessonText();
}

void ExplorerWindow::LessonFileRead(const QString& path)
{
    if (d->lessonFile.isEmpty() || path != d->lessonFile)
        return;
    d->lessonFile.clear();
    const LessonStep& view = Lessons()[static_cast<std::size_t>(d->lesson)].steps[static_cast<std::size_t>(d->lessonStep)];
    StartViewRuns(d->model, view.starts);
    if (!view.starts.empty())
        d->start->SetValue(view.starts.back());
    d->shownSteps = 0;
    Refresh();
    SetPlaying(true);
    ShowLessonText();
}

}
