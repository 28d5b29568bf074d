// The explorer's lessons, its many random crowds and its presentation mode:
// what the window does beyond one population and its runs.

#include "ExplorerWindow.h"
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
    m_lesson = lesson;
    m_lessonStep = step;
    m_lessonChanged = false;
    m_lessonPanelAction->setChecked(true);
    SetPlaying(false);
    ShowLessonSteps();
    // A lesson's runs go as long as its population needs, or as its
    // network says.
    {
        const int steps = view.network ? view.network->steps : 0;
        const QSignalBlocker blocker(m_stepsBox);
        m_stepsBox->setValue(steps);
        m_model.SetSteps(steps);
    }
    if (!view.exampleFile.isEmpty()) {
        // Read as any file is, its first data set shown; the runs and the
        // text follow when it is in.
        {
            const QSignalBlocker blocker(m_dataSet);
            m_dataSet->setCurrentIndex(0);
            m_model.SetDataSet(0);
        }
        m_lessonFile = QDir(ExamplesFolder()).filePath(view.exampleFile);
        m_lessonTitle->setText(shown.title);
        m_lessonText->setHtml(QStringLiteral("<p><i>%1</i></p>").arg(shown.summary.toHtmlEscaped()));
        OpenDataFile(m_lessonFile);
        return;
    }
    m_lessonFile.clear();
    {
        // The crowds or networks a view counts at once.
        const QSignalBlocker blocker(m_crowdCount);
        if (view.crowds > 0)
            m_crowdCount->setValue(view.crowds);
    }
    if (view.network) {
        ShowNetwork(*view.network);
        m_lowerRight->setCurrentWidget(m_strip);
        ShowLessonText();
        return;
    }
    ApplyLessonStep(m_model, view);
    m_lastMoved = view.strip;
    m_stripKey.reset();
    ShowSource();
    if (!view.starts.empty())
        m_start->SetValue(view.starts.back());
    m_runSeed->clear();
    m_shownSteps = 0;
    {
        const QSignalBlocker blocker(m_lowerRight);
        m_lowerRight->setCurrentWidget(view.crowds > 0 ? static_cast<QWidget*>(m_crowds) : m_strip);
    }
    Refresh();
    CrowdsChanged();
    SetPlaying(true);
    ShowLessonText();
}

void ExplorerWindow::ShowLessonSteps()
{
    while (QLayoutItem* item = m_lessonSteps->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_lesson < 0)
        return;
    const Lesson& shown = Lessons()[static_cast<std::size_t>(m_lesson)];
    if (shown.steps.size() < 2)
        return;
    for (std::size_t i = 0; i < shown.steps.size(); ++i) {
        auto* button = new QPushButton(shown.steps[i].label);
        button->setCheckable(true);
        button->setChecked(static_cast<int>(i) == m_lessonStep);
        button->setToolTip(tr("Show this view of the lesson."));
        connect(button, &QPushButton::clicked, this, [this, i] { ShowLesson(m_lesson, static_cast<int>(i)); });
        m_lessonSteps->addWidget(button);
    }
}

void ExplorerWindow::LeaveLesson()
{
    m_lesson = -1;
    m_lessonStep = 0;
    m_lessonChanged = false;
    m_lessonFile.clear();
    m_lessonBody.clear();
    ShowLessonSteps();
    m_lessonTitle->setText(tr("No lesson"));
    m_lessonText->setHtml(QStringLiteral("<p><i>%1</i></p>").arg(tr("The population shown is no lesson's. The Lessons menu (Alt+L) holds the lessons.").toHtmlEscaped()));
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
    m_model.ClearRuns();
    m_runSeed->clear();
    m_shownSteps = 0;
    OpenDataFile(path);
}

void ExplorerWindow::ShowLessonText()
{
    if (m_lesson < 0)
        return;
    const Lesson& shown = Lessons()[static_cast<std::size_t>(m_lesson)];
    m_lessonTitle->setText(shown.title);
    // The text is computed from the lesson's own population, and kept as it
    // was once the numbers move away from it: never rewritten for another.
    if (!m_lessonChanged)
        m_lessonBody = shown.text(m_model, m_lessonStep);
    QString html = QStringLiteral("<p><i>%1</i></p>").arg(shown.summary.toHtmlEscaped()) + m_lessonBody;
    if (m_lessonChanged)
        html = QStringLiteral("<p style=\"background:#fff3cd\">%1 <a href=\"lesson:back\">%2</a></p>")
                   .arg(tr("The numbers have changed since the lesson set them; its text tells of its own."), tr("Back to the lesson"))
            + html;
    m_lessonText->setHtml(html);
}

std::string ExplorerWindow::LessonStepKey(const LessonStep& view) const
{
    // What a view shows, as text: a population, how long its runs go, and
    // how many crowds or networks its numbers count.
    const int steps = view.network ? view.network->steps : 0;
    const std::string counted = view.crowds > 0 ? " counting " + std::to_string(view.crowds) : std::string();
    if (view.network)
        return "network " + view.network->CommandText() + counted;
    if (!view.exampleFile.isEmpty())
        return "file " + QDir(ExamplesFolder()).filePath(view.exampleFile).toStdString() + " 0 " + std::to_string(steps) + counted;
    if (view.members)
        return "named " + view.label.toStdString() + " " + std::to_string(steps) + counted;
    return "plan " + PlanKey(*view.plan, 0) + " " + std::to_string(steps) + counted;
}

std::string ExplorerWindow::ShownKey(const LessonStep& view) const
{
    // Only what the view's numbers depend on: the crowds counted matter to
    // a view that counts them.
    const int steps = m_stepsBox->value();
    const std::string counted = view.crowds > 0 ? " counting " + std::to_string(m_crowdCount->value()) : std::string();
    if (m_networkMode)
        return m_network.Ready() ? "network " + m_network.Settings().CommandText() + counted : std::string("network");
    // A file holds two populations: the data set shown is part of it.
    if (m_model.FromFile())
        return "file " + *m_model.OpenedFile() + " " + std::to_string(m_model.DataSet()) + " " + std::to_string(steps) + counted;
    if (m_model.OpenedFile())
        return "named " + *m_model.OpenedFile() + " " + std::to_string(steps) + counted;
    return "plan " + PlanKey(m_model.Source(m_model.DataSet()), m_model.DataSet()) + " " + std::to_string(steps) + counted;
}

std::string ExplorerWindow::PlanKey(const DataSetSource& source, int dataSet)
{
    return std::to_string(dataSet) + " " + std::to_string(source.members) + " " + DistributionText(source.entry) + " " + DistributionText(source.exit) + " "
        + (source.crowd == Crowd::Random ? "random " + std::to_string(source.seed) : std::string("quantile"));
}

void ExplorerWindow::LessonLeft()
{
    // Nothing to compare while the lesson's own file is still being read.
    if (m_lesson < 0 || !m_lessonFile.isEmpty())
        return;
    // One of the lesson's own views is no departure: typing the value a view
    // sets (the spread lesson's 12.22) shows that view and its text.
    const Lesson& shown = Lessons()[static_cast<std::size_t>(m_lesson)];
    for (std::size_t step = 0; step < shown.steps.size(); ++step) {
        if (LessonStepKey(shown.steps[step]) != ShownKey(shown.steps[step]))
            continue;
        if (m_lessonChanged || static_cast<int>(step) != m_lessonStep) {
            m_lessonChanged = false;
            m_lessonStep = static_cast<int>(step);
            ShowLessonSteps();
            ShowLessonText();
        }
        return;
    }
    // Any other population: the text stays that of the lesson's numbers,
    // and says so once.
    if (m_lessonChanged)
        return;
    m_lessonChanged = true;
    ShowLessonText();
}

void ExplorerWindow::LessonFileRead(const QString& path)
{
    if (m_lessonFile.isEmpty() || path != m_lessonFile)
        return;
    m_lessonFile.clear();
    const LessonStep& view = Lessons()[static_cast<std::size_t>(m_lesson)].steps[static_cast<std::size_t>(m_lessonStep)];
    StartViewRuns(m_model, view.starts);
    if (!view.starts.empty())
        m_start->SetValue(view.starts.back());
    m_shownSteps = 0;
    Refresh();
    SetPlaying(true);
    ShowLessonText();
}

void ExplorerWindow::DrawManyCrowds()
{
    StopCrowds();
    if (m_networkMode) {
        DrawManyNetworks();
        return;
    }
    if (m_model.OpenedFile()) {
        m_crowds->SetEmpty(tr("a file's population is one crowd: go back to the plan to draw many"));
        return;
    }
    auto job = std::make_shared<CrowdJob>();
    job->count = m_crowdCount->value();
    const DataSetSource& source = m_model.Source(m_model.DataSet());
    const PopulationPlan plan = m_model.CurrentPlan();
    // The crowds of the companion's scan at M = the member count.
    const RandomCrowds crowds { m_model.DataSet(), m_start->Value(), source.seed, static_cast<double>(source.members), job->count };
    job->command = QStringLiteral("tolvane-cli scan --members M --vary M=%1:%1:1 --entry0 %2 --exit0 %3 --entry1 %2 --exit1 %3 --crowd random "
                                  "--repeats %4 --seed %5 --start %6 --data-set %7")
                       .arg(source.members)
                       .arg(QString::fromStdString(DistributionText(source.entry)), QString::fromStdString(DistributionText(source.exit)))
                       .arg(job->count)
                       .arg(source.seed)
                       .arg(Number(crowds.start))
                       .arg(m_model.DataSet());
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    m_crowdJob = job;
    m_crowds->SetProgress(0, job->count);
    m_background.Start([this, job, plan, crowds, threads] {
        job->row = SettleRandomCrowds(plan, crowds, threads, &job->stop, [&job](int done) { job->done = done; });
        if (job->row)
            QMetaObject::invokeMethod(this, [this, job] { FinishCrowds(job); }, Qt::QueuedConnection);
    });
    m_crowdTimer.start(100);
}

void ExplorerWindow::DrawManyNetworks()
{
    if (!m_network.Ready())
        return;
    auto job = std::make_shared<CrowdJob>();
    job->count = m_crowdCount->value();
    const NetworkSettings settings = m_network.Settings();
    job->command = QString::fromStdString(settings.ScanText(job->count));
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    m_crowdJob = job;
    m_crowds->SetProgress(0, job->count, true);
    // The file's graph, if that is the graph, lives as long as the work.
    m_background.Start([this, job, settings, threads] {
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
        QMetaObject::invokeMethod(this, [this, job] { FinishCrowds(job); }, Qt::QueuedConnection);
    });
    m_crowdTimer.start(100);
}

void ExplorerWindow::FinishCrowds(const std::shared_ptr<CrowdJob>& job)
{
    if (job != m_crowdJob)
        return;
    m_crowdJob.reset();
    m_crowdTimer.stop();
    m_crowds->SetCrowds(*job->row, job->command, job->shareGlobal);
}

void ExplorerWindow::ShowCrowdProgress()
{
    if (m_crowdJob)
        m_crowds->SetProgress(m_networkMode ? static_cast<int>(m_crowdJob->networksDone) : m_crowdJob->done.load(), m_crowdJob->count, m_networkMode);
}

void ExplorerWindow::StopCrowds()
{
    m_crowdTimer.stop();
    if (!m_crowdJob)
        return;
    // Told to stop, and left to end beside the window: the window never
    // waits for a realisation or a graph in the making.
    m_crowdJob->stop = true;
    m_crowdJob.reset();
}

void ExplorerWindow::CrowdsChanged()
{
    if (m_lowerRight->currentWidget() == m_crowds)
        DrawManyCrowds();
}

void ExplorerWindow::SetPresentation(bool on)
{
    if (m_presentationAction->isChecked() != on) {
        m_presentationAction->setChecked(on);  // comes back here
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
        m_beforePresentation = geometry();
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
    for (ChartView* view : std::initializer_list<ChartView*> { m_histogram, m_curve, m_series, m_strip, m_crowds })
        view->SetScale(on ? std::max(chartScale, 1.2) : 1.0);
    if (on) {
        showFullScreen();
    } else {
        showNormal();
        if (m_beforePresentation.isValid())
            setGeometry(m_beforePresentation);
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
            if (widget != m_lessonTitle && widget->parentWidget() && widget->font().pointSizeF() != widget->parentWidget()->font().pointSizeF())
                widget->setFont(QFont());
    if (m_controlScroll)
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
