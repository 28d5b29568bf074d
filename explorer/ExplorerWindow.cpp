/*
 * Joins the explorer's controls, charts and step-by-step playback around one shared state, `d`. A
 * moved control goes through SourceChanged into the model, ShowSource writes the model back into
 * the controls, and Refresh redraws the summary, charts, strip and step buttons from what the
 * model then holds. Playback is a timer that moves `shownSteps` along the newest run, so code that
 * starts a run resets that position before it plays. `networkMode` turns most of these paths
 * towards the network's settings and picture. On closing, work on other threads is told to stop
 * before it is waited for, since that work refers to the window.
 */
#include "ExplorerWindowState.h"

#include "Lessons.h"

#include "platform/core/Clock.h"

#include <QAbstractFileIconProvider>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tolvane::explorer {

namespace {

using Kind = Distribution::Kind;

// The kinds a combo box offers, in order; exits add "never".
const Kind Kinds[] = { Kind::Normal, Kind::Uniform, Kind::Ladder, Kind::Constant, Kind::Never };

// The place of a kind in `Kinds`, which is also its index in the combo boxes: SourceChanged turns
// the index back into a kind through the same table. The order of the table and of the combo boxes
// must therefore agree. A kind that is not in the table gives 0, which is Normal.
int KindIndex(Kind kind)
{
    for (int i = 0; i < 5; ++i)
        if (Kinds[i] == kind)
            return i;
    return 0;
}

}

ExplorerWindow::ExplorerWindow(QWidget* parent)
    : QMainWindow(parent)
    , d(std::make_unique<State>())
{
    // RandomStart uses this number and then raises it by one, so random runs in one session take
    // consecutive seeds.
    d->nextSeed = ClockSeed();
    setWindowTitle(tr("Tolvane Explorer"));
    d->histogram = new HistogramView(d->model);
    d->curve = new CurveView(d->model);
    d->series = new SeriesView(d->model);
    d->strip = new StripView(d->model);
    d->crowds = new CrowdsView(d->model);
    d->networkView = new NetworkView(d->network);
    d->networkView->setAccessibleName(tr("Network picture"));
    d->networkView->setToolTip(tr("The network: orange nodes take part, black rings are seeds. Click a node to make or unmake it a seed; the wheel "
                                  "zooms, dragging pans, 0 shows it whole."));
    d->crowds->setToolTip(tr("Where many random crowds of the plan settle."));
    d->crowds->setAccessibleName(tr("Many crowds chart"));
    d->histogram->setToolTip(tr("How many members enter (blue) and leave (orange) at each threshold."));
    d->curve->setToolTip(tr("The share taking part next at each level. Circles mark the cycles: filled ones attract runs, open ones (isolated) hold only "
                            "a run that starts on them, crossed ones no run reaches. Dashed lines are the tipping boundaries; the band under the axis "
                            "colours each start by the cycle it ends in (its basin). Click to start a run."));
    d->series->setToolTip(tr("The level of each run step by step."));
    d->strip->setToolTip(tr("Where runs from nobody settle as the last moved number changes; click to set it."));
    d->histogram->setAccessibleName(tr("Thresholds chart"));
    d->curve->setAccessibleName(tr("Reaction curve chart"));
    d->series->setAccessibleName(tr("Runs chart"));
    d->strip->setAccessibleName(tr("Bifurcation strip"));

    // The connections below use widgets this constructor does not create itself, such as the
    // lesson text, so the building has to come first.
    BuildControls();
    BuildMenus();

    connect(d->curve, &CurveView::startChosen, this, &ExplorerWindow::StartRunAt);
    connect(d->strip, &StripView::valueChosen, this, [this](double value) {
        if (d->networkMode) {
            // The number the strip moves: the share rewired for the small
            // world, the family's number otherwise.
            (d->network.Settings().family == NetworkSettings::Family::SmallWorld && !d->network.Settings().file ? d->rewiring : d->familyNumber)->SetValue(value);
            NetworkChanged();
            return;
        }
        // A click in the strip goes into the plan first and from there into the controls.
        // SourceChanged works the other way round and reads the controls into the plan.
        DataSetSource source = ExplorerModel::With(d->model.Source(d->model.DataSet()), d->lastMoved, value);
        d->model.SetSource(d->model.DataSet(), source);
        ShowSource();
        Refresh();
    });
    // Five steps a second: a run with 11 levels, steps 0 to 10, plays from its start in two
    // seconds.
    d->timer.setInterval(200);
    connect(&d->timer, &QTimer::timeout, this, [this] {
        StepForward();
        // The last step is the number of levels less one, so the tick that shows it also stops the
        // timer. The size is made an int before the subtraction, because an unsigned zero less one
        // would wrap round to a huge number.
        if (d->model.Runs().empty() || d->shownSteps >= static_cast<int>(d->model.Runs().back().levels.size()) - 1)
            SetPlaying(false);
    });

    connect(&d->crowdTimer, &QTimer::timeout, this, &ExplorerWindow::ShowCrowdProgress);
    // The address of the link is ignored: a click shows the current step of the current lesson
    // again.
    connect(d->lessonText, &QTextBrowser::anchorClicked, this, [this](const QUrl&) { ShowLesson(d->lesson, d->lessonStep); });

    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, [this] { SetPlaying(!Playing()); });
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, this, [this] {
        if (d->presentationAction->isChecked())
            SetPresentation(false);
    });

    SetStyle(1);

    // The first start: the first lesson, its run already playing.
    ShowLesson(0);
    FitToScreen();
}

QString ExplorerWindow::ExamplesFolder()
{
    // The qualified name reaches the function in the namespace. Without it the name would mean
    // this member, which would call itself without end.
    return explorer::ExamplesFolder();
}

// Called with the number that moved after a control of the plan changed. It reads the controls
// into a copy of the current data set's source, so whatever no control covers keeps its value, and
// hands the copy to the model before anything is redrawn.
void ExplorerWindow::SourceChanged(Parameter moved)
{
    // Remembered in both modes: UpdateStrip draws the strip for this number, and a click in the
    // strip sets it.
    d->lastMoved = moved;
    DataSetSource source = d->model.Source(d->model.DataSet());
    if (d->networkMode) {
        // The thresholds of the network's people.
        source.entry = { Kinds[d->entryKind->currentIndex()], d->entryFirst->Value(), d->entrySecond->Value() };
        source.exit = { Kinds[d->exitKind->currentIndex()], d->exitFirst->Value(), d->exitSecond->Value() };
        source.crowd = d->crowd->currentIndex() == 0 ? Crowd::Quantile : Crowd::Random;
        // The thresholds are kept in the plan's own data set, so those set for a network are still
        // there when the plan is shown again. The member count and the plan's seed are left
        // untouched on this path.
        d->model.SetSource(d->model.DataSet(), source);
        NetworkChanged();
        return;
    }
    source.members = static_cast<std::int64_t>(d->members->Value());
    source.entry.kind = Kinds[d->entryKind->currentIndex()];
    source.entry.first = d->entryFirst->Value();
    source.entry.second = d->entrySecond->Value();
    source.exit.kind = Kinds[d->exitKind->currentIndex()];
    source.exit.first = d->exitFirst->Value();
    source.exit.second = d->exitSecond->Value();
    source.crowd = d->crowd->currentIndex() == 0 ? Crowd::Quantile : Crowd::Random;
    source.seed = static_cast<std::uint32_t>(d->seed->value());
    d->model.SetSource(d->model.DataSet(), ExplorerModel::With(source, moved, ExplorerModel::ValueOf(source, moved)));
    ShowSource();
    Refresh();
    LessonLeft();
    // This has to follow SetSource, because DrawManyCrowds takes its plan from the model. It draws
    // only while the crowds' tab is in front, and a new drawing stops the one under way, so moving
    // a slider does not pile up finished charts.
    CrowdsChanged();
}

// Puts the model's plan into the controls, and names each number by what
// it means for the chosen kind.
void ExplorerWindow::ShowSource()
{
    // A file can stay open in the model while a network is shown; its label and the way back to
    // the plan appear only outside network mode.
    const bool file = d->model.OpenedFile().has_value() && !d->networkMode;
    const DataSetSource& source = d->model.Source(d->model.DataSet());
    // A network shows its own controls and the thresholds' controls; the
    // plan's size and its many crowds are not its.
    d->networkControls->setVisible(d->networkMode);
    // A network's people are one population: no second data set.
    d->dataSetRow->setRowVisible(0, !d->networkMode);
    d->members->setVisible(!d->networkMode);
    d->newCrowd->setVisible(!d->networkMode);
    d->drawCrowds->setText(d->networkMode ? tr("Man&y networks") : tr("Many cro&wds"));
    d->drawCrowds->setToolTip(d->networkMode ? tr("Make that many networks from the settings, with seeds from the shown seed on, and show where their runs end.")
                                             : tr("Draw that many random crowds from the plan, with seeds from the shown seed on, and show where their runs settle."));
    d->lowerRight->setTabText(1, d->networkMode ? tr("Many networks") : tr("Many crowds"));
    // A graph too large to draw shows its thresholds instead.
    const bool picture = d->networkMode && (!d->network.Ready() || d->network.Pictured());
    d->networkView->setVisible(picture);
    d->histogram->setVisible(!picture);
    // In network mode "Start %" is the share of nodes taking part at step 0
    // (the network's own, shown and set there), never a greyed plan value.
    d->start->SetToolTip(d->networkMode ? tr("The share of the nodes, in percent, taking part at step 0 only (drawn at random; they may leave).")
                                        : tr("The level a run starts from; a click in the reaction curve sets it too."));
    d->randomStart->setEnabled(!d->networkMode);
    // The blockers live until the function returns, on the early return for a file as well.
    // Without them these controls would announce the values set below as if the user had changed
    // them.
    std::vector<QSignalBlocker> blockers;
    for (QObject* control : std::initializer_list<QObject*> { d->dataSet, d->entryKind, d->exitKind, d->crowd, d->seed })
        blockers.emplace_back(control);
    d->dataSet->setCurrentIndex(d->model.DataSet());
    d->fileLabel->setVisible(file);
    d->backToPlan->setVisible(file);
    // A file's population has no plan: its numbers are not shown at all.
    d->planControls->setVisible(!file);
    if (file) {
        const MemberTable& members = d->model.FileMembers(d->model.DataSet());
        d->fileLabel->setText(tr("%1\n%2 rows, %3 members (read-only)")
                                  .arg(QString::fromStdString(*d->model.OpenedFile()))
                                  .arg(members.RowCount)
                                  .arg(members.MemberCount()));
        return;
    }
    d->members->SetValue(static_cast<double>(source.members));
    d->entryKind->setCurrentIndex(KindIndex(source.entry.kind));
    d->exitKind->setCurrentIndex(KindIndex(source.exit.kind));
    d->crowd->setCurrentIndex(source.crowd == Crowd::Quantile ? 0 : 1);
    d->seed->setValue(static_cast<int>(source.seed));
    d->seed->setEnabled(source.crowd == Crowd::Random);
    // Shows only the numbers a kind has: two for Normal and Uniform, one for Constant, none for
    // Ladder and Never. Constant, for example, shows the first control as "value" and hides the
    // second.
    auto label = [this](NumberControl* first, NumberControl* second, Kind kind) {
        first->setVisible(kind != Kind::Ladder && kind != Kind::Never);
        second->setVisible(kind == Kind::Normal || kind == Kind::Uniform);
        first->SetLabel(kind == Kind::Normal ? tr("mean") : kind == Kind::Uniform ? tr("low")
                                                                                  : tr("value"));
        second->SetLabel(kind == Kind::Normal ? tr("spread") : tr("high"));
        first->SetToolTip(kind == Kind::Normal ? tr("The mean threshold, in percent.")
                : kind == Kind::Uniform        ? tr("The lowest threshold, in percent.")
                                               : tr("Every member's threshold, in percent."));
        second->SetToolTip(kind == Kind::Normal ? tr("How widely the thresholds spread around the mean (standard deviation).")
                                                : tr("The highest threshold, in percent."));
        // As a spread the second number runs from 0 to 60, since a standard deviation cannot be
        // negative. As the upper end of a uniform range it may lie outside 0 to 100 percent.
        second->SetRange(kind == Kind::Normal ? 0 : -50, kind == Kind::Normal ? 60 : 200);
    };
    // Ranges are set before values. When the kind goes from Normal to Uniform, a high of 100 lies
    // outside the old range of 0 to 60 but inside the new one of -50 to 200.
    label(d->entryFirst, d->entrySecond, source.entry.kind);
    label(d->exitFirst, d->exitSecond, source.exit.kind);
    d->entryFirst->SetValue(source.entry.first);
    d->entrySecond->SetValue(source.entry.second);
    d->exitFirst->SetValue(source.exit.first);
    d->exitSecond->SetValue(source.exit.second);
}

void ExplorerWindow::ShowSummary()
{
    // In network mode without a ready network, the line falls through to the plan's summary.
    if (d->networkMode && d->network.Ready()) {
        const QString all = NetworkSummary();
        d->summary->setText(all);
        d->summary->setToolTip(all + QStringLiteral("\n") + QString::fromStdString(d->network.Settings().CommandText()));
        return;
    }
    const Equilibria& equilibria = d->model.EquilibriaNow();
    QStringList cycles;
    int attracting = 0;
    for (const Cycle& cycle : equilibria.cycles) {
        // The levels of one cycle are joined by spaces and the cycles by commas: an attracting
        // cycle at 0 and an isolated one between 40 and 60 read "0 (attracting), 40 60
        // (isolated)".
        QStringList levels;
        for (int level : cycle.levels)
            levels << QString::number(level);
        const QString kind = cycle.kind == CycleKind::Attracting ? tr("attracting") : cycle.kind == CycleKind::Isolated ? tr("isolated")
                                                                                                                        : tr("unreached");
        cycles << tr("%1 (%2)").arg(levels.join(u' '), kind);
        attracting += cycle.kind == CycleKind::Attracting;
    }
    const QString criticalMass = equilibria.criticalMass ? QString::number(*equilibria.criticalMass) : tr("none");
    const QString all = tr("%1 members. Cycles: %2. Critical mass: %3.").arg(d->model.Members()).arg(cycles.join(QStringLiteral(", ")), criticalMass);
    // A long list is counted on the line and given whole in the tooltip.
    const QFontMetrics metrics(d->summary->font());
    // 30 pixels are kept free at the edge, so a status bar 900 wide takes a text of up to 870. The
    // floor of 200 covers a bar that is very narrow or has no real width yet.
    if (metrics.horizontalAdvance(all) <= std::max(200, statusBar()->width() - 30)) {
        d->summary->setText(all);
    } else {
        // The short form leaves out the levels of the cycles, so it names the one reached from
        // level 0 instead.
        const Settling fromNobody = Settle(d->model.CurveNow(), 0);
        d->summary->setText(tr("%1 members. Cycles: %2 (%3 attracting); from nobody: %4. Critical mass: %5.")
                                .arg(d->model.Members())
                                .arg(equilibria.cycles.size())
                                .arg(attracting)
                                .arg(fromNobody.final)
                                .arg(criticalMass));
    }
    d->summary->setToolTip(all);
}

// Takes the number from the Steps box or from other code and brings the box, the model and the
// shown run or network into line with it.
void ExplorerWindow::SetSteps(int steps)
{
    // When the call comes from elsewhere the box is behind; it is set with its signals blocked so
    // that it does not report a change of its own.
    if (d->stepsBox->value() != steps) {
        const QSignalBlocker blocker(d->stepsBox);
        d->stepsBox->setValue(steps);
    }
    d->model.SetSteps(steps);
    if (d->networkMode) {
        // The network is made again only when its number of steps really differs, since making one
        // can be long work.
        if (d->network.Ready() && d->network.Settings().steps != steps) {
            NetworkSettings settings = d->network.Settings();
            settings.steps = steps;
            MakeNetwork(settings);
        }
        LessonLeft();
        return;
    }
    // The run shown so far keeps its place where it still has one.
    if (!d->model.Runs().empty())
        d->shownSteps = std::min(d->shownSteps, static_cast<int>(d->model.Runs().back().levels.size()) - 1);
    Refresh();
    LessonLeft();
}

// Redraws what depends on the model and on `shownSteps`; call it after changing either. It changes
// neither of them itself.
void ExplorerWindow::Refresh()
{
    ShowSummary();
    d->curve->SetShownSteps(d->shownSteps);
    d->series->SetShownSteps(d->shownSteps);
    d->histogram->update();
    // The plan's strip is not updated for a network, whose strip is computed separately by
    // UpdateNetworkStrip.
    if (d->networkMode) {
        d->networkView->SetStep(d->shownSteps);
        ShowStepControls();
        return;
    }
    UpdateStrip();
    ShowStepControls();
}

// Draws where runs settle over the range of the number moved last. The points are computed again
// only when something other than that number changed; otherwise the stored ones are used and only
// the current value is new.
void ExplorerWindow::UpdateStrip()
{
    if (d->model.OpenedFile()) {
        d->strip->SetEmpty(d->model.FromFile() ? tr("a file's population has no number to move") : tr("this crowd was set by hand: no number to move"));
        return;
    }
    NumberControl* control = d->lastMoved == Parameter::Members ? d->members
        : d->lastMoved == Parameter::EntryFirst                 ? d->entryFirst
        : d->lastMoved == Parameter::EntrySecond                ? d->entrySecond
        : d->lastMoved == Parameter::ExitFirst                  ? d->exitFirst
                                                                : d->exitSecond;
    const DataSetSource& source = d->model.Source(d->model.DataSet());
    const double current = ExplorerModel::ValueOf(source, d->lastMoved);
    const double low = control->Low(), high = control->High();
    // Member counts over their whole range, evenly on a logarithmic axis.
    const bool members = d->lastMoved == Parameter::Members;
    // While one slider moves, its strip stays the same: only the mark moves.
    const DataSetSource others = ExplorerModel::With(source, d->lastMoved, low);
    // In `others` the moved number stands at its low end, so its present value does not enter the
    // key. Moving the entry mean from 30 to 35 gives an equal key and keeps the points, while
    // moving the spread or choosing another kind gives a new key. A field the strip comes to
    // depend on must be added here, or old points stay on show.
    const State::StripKey key { d->model.DataSet(), d->lastMoved, others.members, others.entry.kind, others.entry.first, others.entry.second, others.exit.kind,
        others.exit.first, others.exit.second };
    if (!d->stripKey || !(*d->stripKey == key)) {
        d->stripKey = key;
        if (members) {
            std::vector<double> values;
            // Twenty points for each power of ten, from 1 to 1,000,000: i = 0 gives 1, i = 20
            // gives 10 and i = 120 gives 1,000,000.
            for (int i = 0; i <= 120; ++i)
                values.push_back(std::round(std::pow(10.0, 6.0 * i / 120)));
            // Rounding repeats small counts: i = 0 to 3 give 1, 1.12, 1.26 and 1.41, which all
            // become 1. The values rise, so equal ones are neighbours and `unique` finds them all.
            values.erase(std::unique(values.begin(), values.end()), values.end());
            d->stripPoints = d->model.Strip(d->lastMoved, values);
        } else {
            d->stripPoints = d->model.Strip(d->lastMoved, low, high, 121);
        }
    }
    // Passed on each time, even with stored points, so that the mark follows the slider.
    d->strip->SetStrip(control->Label(), d->stripPoints, current, members);
}

// Sets the step and play buttons from the newest run, the shown step and the timer. It must run
// after a change to any of them.
void ExplorerWindow::ShowStepControls()
{
    const bool run = !d->model.Runs().empty();
    // With five levels the steps are 0 to 4, so there is more to show up to step 3 and nothing at
    // step 4.
    const bool more = run && d->shownSteps < static_cast<int>(d->model.Runs().back().levels.size()) - 1;
    d->back->setEnabled(run && d->shownSteps > 0);
    d->forward->setEnabled(more);
    // Nothing to play until a run has steps left to show.
    d->play->setEnabled(Playing() || more);
    d->play->setText(Playing() ? tr("Pause") : tr("Play"));
}

void ExplorerWindow::StartRunAt(double level)
{
    // A network's run starts from its seeds.
    if (d->networkMode)
        return;
    d->model.StartRun(level);
    // Keeps the start control in line when the level came from a click in the reaction curve.
    d->start->SetValue(level);
    d->runSeed->setText(tr("start %1").arg(level, 0, 'f', 2));
    // Reset before playing, or the new run would be shown from the old run's place. With step 12
    // left over and a new run of eight levels, the first tick would jump to step 7, the last one,
    // and stop.
    d->shownSteps = 0;
    SetPlaying(true);
    Refresh();
}

void ExplorerWindow::RandomStart()
{
    if (d->networkMode)
        return;
    // The seed that comes back is shown beside the start level, which is read from the first level
    // of the run just added.
    const std::uint32_t seed = d->model.StartRandomRun(d->nextSeed++);
    d->runSeed->setText(tr("seed %1, start %2").arg(seed).arg(d->model.Runs().back().levels.front(), 0, 'f', 2));
    d->shownSteps = 0;
    SetPlaying(true);
    Refresh();
}

// Asking to play without any run stops the timer instead.
void ExplorerWindow::SetPlaying(bool playing)
{
    if (playing && !d->model.Runs().empty())
        d->timer.start();
    else
        d->timer.stop();
    // Comes after the timer is started or stopped, because the Play or Pause text is taken from
    // Playing().
    ShowStepControls();
}

void ExplorerWindow::StepForward()
{
    if (d->model.Runs().empty())
        return;
    // Held at the last step, so a further press of the key or button at the end changes nothing.
    d->shownSteps = std::min(d->shownSteps + 1, static_cast<int>(d->model.Runs().back().levels.size()) - 1);
    Refresh();
}

void ExplorerWindow::StepBack()
{
    // Held at step 0. The timer is left alone, so during playback the next tick moves forward
    // again from here.
    d->shownSteps = std::max(d->shownSteps - 1, 0);
    Refresh();
}

void ExplorerWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Whether the summary fits whole depends on the width of the status bar, so it is chosen anew
    // at each resize.
    ShowSummary();
}

void ExplorerWindow::keyPressEvent(QKeyEvent* event)
{
    // Reached only when the focused control has no use for the key: a slider
    // takes the arrows itself.
    if (event->key() == Qt::Key_Right) {
        StepForward();
        return;
    }
    if (event->key() == Qt::Key_Left) {
        StepBack();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

ExplorerWindow::~ExplorerWindow()
{
    // Everything working beside the window is told to stop, then waited
    // for: each looks at its flag within moments (a graph in the making, a
    // file being read piece by piece, a run between steps).
    StopCrowds();
    StopNetworkStrip();
    StopNetworkWork();
    StopOpening();
    // The stop flags above have to be set first, or this would wait for whole drawings to finish.
    // StopCrowds only lets go of its job; the thread behind it still holds this window's address
    // and ends here at the latest.
    d->background.JoinAll();
    // Layouts still being computed finish first: they know this window.
    for (const QPointer<QThread>& layout : d->layouts)
        if (layout)
            layout->wait();
    // Waited for before it is deleted, because Qt ends the program when a thread object is
    // destroyed while its thread still runs.
    if (d->loadThread) {
        d->loadThread->wait();
        delete d->loadThread;
    }
}

const ExplorerModel& ExplorerWindow::Model() const
{
    return d->model;
}

bool ExplorerWindow::Opening() const
{
    return d->loading != nullptr;
}

// The timer itself is the record of playing; there is no separate flag that could disagree with
// it.
bool ExplorerWindow::Playing() const
{
    return d->timer.isActive();
}

// An index into the levels of the newest run, where 0 is the level it starts from.
int ExplorerWindow::ShownSteps() const
{
    return d->shownSteps;
}

int ExplorerWindow::LessonShown() const
{
    return d->lesson;
}

int ExplorerWindow::LessonStepShown() const
{
    return d->lessonStep;
}

// False as soon as StopCrowds lets go of the job, even if its threads have not ended yet.
bool ExplorerWindow::DrawingCrowds() const
{
    return d->crowdJob != nullptr;
}

const CrowdsView& ExplorerWindow::Crowds() const
{
    return *d->crowds;
}

bool ExplorerWindow::NetworkShown() const
{
    return d->networkMode;
}

const NetworkModel& ExplorerWindow::Network() const
{
    return d->network;
}

const NetworkView& ExplorerWindow::NetworkPicture() const
{
    return *d->networkView;
}

const StripView& ExplorerWindow::Strip() const
{
    return *d->strip;
}

ClassWindow* ExplorerWindow::Classroom() const
{
    return d->classWindow;
}

}
