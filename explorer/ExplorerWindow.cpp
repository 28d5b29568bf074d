#include "ExplorerWindow.h"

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
    , m_nextSeed(ClockSeed())
{
    setWindowTitle(tr("Tolvane Explorer"));
    m_histogram = new HistogramView(m_model);
    m_curve = new CurveView(m_model);
    m_series = new SeriesView(m_model);
    m_strip = new StripView(m_model);
    m_crowds = new CrowdsView(m_model);
    m_networkView = new NetworkView(m_network);
    m_networkView->setAccessibleName(tr("Network picture"));
    m_networkView->setToolTip(tr("The network: orange nodes take part, black rings are seeds. Click a node to make or unmake it a seed; the wheel "
                                 "zooms, dragging pans, 0 shows it whole."));
    m_crowds->setToolTip(tr("Where many random crowds of the plan settle."));
    m_crowds->setAccessibleName(tr("Many crowds chart"));
    m_histogram->setToolTip(tr("How many members enter (blue) and leave (orange) at each threshold."));
    m_curve->setToolTip(tr("The share taking part next at each level. Circles mark the cycles: filled ones attract runs, open ones (isolated) hold only "
                           "a run that starts on them, crossed ones no run reaches. Dashed lines are the tipping boundaries; the band under the axis "
                           "colours each start by the cycle it ends in (its basin). Click to start a run."));
    m_series->setToolTip(tr("The level of each run step by step."));
    m_strip->setToolTip(tr("Where runs from nobody settle as the last moved number changes; click to set it."));
    m_histogram->setAccessibleName(tr("Thresholds chart"));
    m_curve->setAccessibleName(tr("Reaction curve chart"));
    m_series->setAccessibleName(tr("Runs chart"));
    m_strip->setAccessibleName(tr("Bifurcation strip"));

    BuildControls();
    BuildMenus();

    connect(m_curve, &CurveView::startChosen, this, &ExplorerWindow::StartRunAt);
    connect(m_strip, &StripView::valueChosen, this, [this](double value) {
        if (m_networkMode) {
            // The number the strip moves: the share rewired for the small
            // world, the family's number otherwise.
            (m_network.Settings().family == NetworkSettings::Family::SmallWorld && !m_network.Settings().file ? m_rewiring : m_familyNumber)->SetValue(value);
            NetworkChanged();
            return;
        }
        DataSetSource source = ExplorerModel::With(m_model.Source(m_model.DataSet()), m_lastMoved, value);
        m_model.SetSource(m_model.DataSet(), source);
        ShowSource();
        Refresh();
    });
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        StepForward();
        if (m_model.Runs().empty() || m_shownSteps >= static_cast<int>(m_model.Runs().back().levels.size()) - 1)
            SetPlaying(false);
    });

    connect(&m_crowdTimer, &QTimer::timeout, this, &ExplorerWindow::ShowCrowdProgress);
    connect(m_lessonText, &QTextBrowser::anchorClicked, this, [this](const QUrl&) { ShowLesson(m_lesson, m_lessonStep); });

    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, [this] { SetPlaying(!Playing()); });
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, this, [this] {
        if (m_presentationAction->isChecked())
            SetPresentation(false);
    });

    SetStyle(1);

    // The first start: the first lesson, its run already playing.
    ShowLesson(0);
    FitToScreen();
}

QString ExplorerWindow::ExamplesFolder()
{
    return explorer::ExamplesFolder();
}

void ExplorerWindow::SourceChanged(Parameter moved)
{
    m_lastMoved = moved;
    DataSetSource source = m_model.Source(m_model.DataSet());
    if (m_networkMode) {
        // The thresholds of the network's people.
        source.entry = { Kinds[m_entryKind->currentIndex()], m_entryFirst->Value(), m_entrySecond->Value() };
        source.exit = { Kinds[m_exitKind->currentIndex()], m_exitFirst->Value(), m_exitSecond->Value() };
        source.crowd = m_crowd->currentIndex() == 0 ? Crowd::Quantile : Crowd::Random;
        m_model.SetSource(m_model.DataSet(), source);
        NetworkChanged();
        return;
    }
    source.members = static_cast<std::int64_t>(m_members->Value());
    source.entry.kind = Kinds[m_entryKind->currentIndex()];
    source.entry.first = m_entryFirst->Value();
    source.entry.second = m_entrySecond->Value();
    source.exit.kind = Kinds[m_exitKind->currentIndex()];
    source.exit.first = m_exitFirst->Value();
    source.exit.second = m_exitSecond->Value();
    source.crowd = m_crowd->currentIndex() == 0 ? Crowd::Quantile : Crowd::Random;
    source.seed = static_cast<std::uint32_t>(m_seed->value());
    m_model.SetSource(m_model.DataSet(), ExplorerModel::With(source, moved, ExplorerModel::ValueOf(source, moved)));
    ShowSource();
    Refresh();
    LessonLeft();
    CrowdsChanged();
}

// Puts the model's plan into the controls, and names each number by what
// it means for the chosen kind.
void ExplorerWindow::ShowSource()
{
    const bool file = m_model.OpenedFile().has_value() && !m_networkMode;
    const DataSetSource& source = m_model.Source(m_model.DataSet());
    // A network shows its own controls and the thresholds' controls; the
    // plan's size and its many crowds are not its.
    m_networkControls->setVisible(m_networkMode);
    // A network's people are one population: no second data set.
    m_dataSetRow->setRowVisible(0, !m_networkMode);
    m_members->setVisible(!m_networkMode);
    m_newCrowd->setVisible(!m_networkMode);
    m_drawCrowds->setText(m_networkMode ? tr("Man&y networks") : tr("Many cro&wds"));
    m_drawCrowds->setToolTip(m_networkMode ? tr("Make that many networks from the settings, with seeds from the shown seed on, and show where their runs end.")
                                           : tr("Draw that many random crowds from the plan, with seeds from the shown seed on, and show where their runs settle."));
    m_lowerRight->setTabText(1, m_networkMode ? tr("Many networks") : tr("Many crowds"));
    // A graph too large to draw shows its thresholds instead.
    const bool picture = m_networkMode && (!m_network.Ready() || m_network.Pictured());
    m_networkView->setVisible(picture);
    m_histogram->setVisible(!picture);
    // In network mode "Start %" is the share of nodes taking part at step 0
    // (the network's own, shown and set there), never a greyed plan value.
    m_start->SetToolTip(m_networkMode ? tr("The share of the nodes, in percent, taking part at step 0 only (drawn at random; they may leave).")
                                      : tr("The level a run starts from; a click in the reaction curve sets it too."));
    m_randomStart->setEnabled(!m_networkMode);
    std::vector<QSignalBlocker> blockers;
    for (QObject* control : std::initializer_list<QObject*> { m_dataSet, m_entryKind, m_exitKind, m_crowd, m_seed })
        blockers.emplace_back(control);
    m_dataSet->setCurrentIndex(m_model.DataSet());
    m_fileLabel->setVisible(file);
    m_backToPlan->setVisible(file);
    // A file's population has no plan: its numbers are not shown at all.
    m_planControls->setVisible(!file);
    if (file) {
        const MemberTable& members = m_model.FileMembers(m_model.DataSet());
        m_fileLabel->setText(tr("%1\n%2 rows, %3 members (read-only)")
                                 .arg(QString::fromStdString(*m_model.OpenedFile()))
                                 .arg(members.RowCount)
                                 .arg(members.MemberCount()));
        return;
    }
    m_members->SetValue(static_cast<double>(source.members));
    m_entryKind->setCurrentIndex(KindIndex(source.entry.kind));
    m_exitKind->setCurrentIndex(KindIndex(source.exit.kind));
    m_crowd->setCurrentIndex(source.crowd == Crowd::Quantile ? 0 : 1);
    m_seed->setValue(static_cast<int>(source.seed));
    m_seed->setEnabled(source.crowd == Crowd::Random);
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
        second->SetRange(kind == Kind::Normal ? 0 : -50, kind == Kind::Normal ? 60 : 200);
    };
    label(m_entryFirst, m_entrySecond, source.entry.kind);
    label(m_exitFirst, m_exitSecond, source.exit.kind);
    m_entryFirst->SetValue(source.entry.first);
    m_entrySecond->SetValue(source.entry.second);
    m_exitFirst->SetValue(source.exit.first);
    m_exitSecond->SetValue(source.exit.second);
}

void ExplorerWindow::ShowSummary()
{
    if (m_networkMode && m_network.Ready()) {
        const QString all = NetworkSummary();
        m_summary->setText(all);
        m_summary->setToolTip(all + QStringLiteral("\n") + QString::fromStdString(m_network.Settings().CommandText()));
        return;
    }
    const Equilibria& equilibria = m_model.EquilibriaNow();
    QStringList cycles;
    int attracting = 0;
    for (const Cycle& cycle : equilibria.cycles) {
        QStringList levels;
        for (int level : cycle.levels)
            levels << QString::number(level);
        const QString kind = cycle.kind == CycleKind::Attracting ? tr("attracting") : cycle.kind == CycleKind::Isolated ? tr("isolated")
                                                                                                                        : tr("unreached");
        cycles << tr("%1 (%2)").arg(levels.join(u' '), kind);
        attracting += cycle.kind == CycleKind::Attracting;
    }
    const QString criticalMass = equilibria.criticalMass ? QString::number(*equilibria.criticalMass) : tr("none");
    const QString all = tr("%1 members. Cycles: %2. Critical mass: %3.").arg(m_model.Members()).arg(cycles.join(QStringLiteral(", ")), criticalMass);
    // A long list is counted on the line and given whole in the tooltip.
    const QFontMetrics metrics(m_summary->font());
    if (metrics.horizontalAdvance(all) <= std::max(200, statusBar()->width() - 30)) {
        m_summary->setText(all);
    } else {
        const Settling fromNobody = Settle(m_model.CurveNow(), 0);
        m_summary->setText(tr("%1 members. Cycles: %2 (%3 attracting); from nobody: %4. Critical mass: %5.")
                               .arg(m_model.Members())
                               .arg(equilibria.cycles.size())
                               .arg(attracting)
                               .arg(fromNobody.final)
                               .arg(criticalMass));
    }
    m_summary->setToolTip(all);
}

void ExplorerWindow::SetSteps(int steps)
{
    if (m_stepsBox->value() != steps) {
        const QSignalBlocker blocker(m_stepsBox);
        m_stepsBox->setValue(steps);
    }
    m_model.SetSteps(steps);
    if (m_networkMode) {
        if (m_network.Ready() && m_network.Settings().steps != steps) {
            NetworkSettings settings = m_network.Settings();
            settings.steps = steps;
            MakeNetwork(settings);
        }
        LessonLeft();
        return;
    }
    // The run shown so far keeps its place where it still has one.
    if (!m_model.Runs().empty())
        m_shownSteps = std::min(m_shownSteps, static_cast<int>(m_model.Runs().back().levels.size()) - 1);
    Refresh();
    LessonLeft();
}

void ExplorerWindow::Refresh()
{
    ShowSummary();
    m_curve->SetShownSteps(m_shownSteps);
    m_series->SetShownSteps(m_shownSteps);
    m_histogram->update();
    if (m_networkMode) {
        m_networkView->SetStep(m_shownSteps);
        ShowStepControls();
        return;
    }
    UpdateStrip();
    ShowStepControls();
}

void ExplorerWindow::UpdateStrip()
{
    if (m_model.OpenedFile()) {
        m_strip->SetEmpty(m_model.FromFile() ? tr("a file's population has no number to move") : tr("this crowd was set by hand: no number to move"));
        return;
    }
    NumberControl* control = m_lastMoved == Parameter::Members ? m_members
        : m_lastMoved == Parameter::EntryFirst                 ? m_entryFirst
        : m_lastMoved == Parameter::EntrySecond                ? m_entrySecond
        : m_lastMoved == Parameter::ExitFirst                  ? m_exitFirst
                                                               : m_exitSecond;
    const DataSetSource& source = m_model.Source(m_model.DataSet());
    const double current = ExplorerModel::ValueOf(source, m_lastMoved);
    const double low = control->Low(), high = control->High();
    // Member counts over their whole range, evenly on a logarithmic axis.
    const bool members = m_lastMoved == Parameter::Members;
    // While one slider moves, its strip stays the same: only the mark moves.
    const DataSetSource others = ExplorerModel::With(source, m_lastMoved, low);
    const StripKey key { m_model.DataSet(), m_lastMoved, others.members, others.entry.kind, others.entry.first, others.entry.second, others.exit.kind,
        others.exit.first, others.exit.second };
    if (!m_stripKey || !(*m_stripKey == key)) {
        m_stripKey = key;
        if (members) {
            std::vector<double> values;
            for (int i = 0; i <= 120; ++i)
                values.push_back(std::round(std::pow(10.0, 6.0 * i / 120)));
            values.erase(std::unique(values.begin(), values.end()), values.end());
            m_stripPoints = m_model.Strip(m_lastMoved, values);
        } else {
            m_stripPoints = m_model.Strip(m_lastMoved, low, high, 121);
        }
    }
    m_strip->SetStrip(control->Label(), m_stripPoints, current, members);
}

void ExplorerWindow::ShowStepControls()
{
    const bool run = !m_model.Runs().empty();
    const bool more = run && m_shownSteps < static_cast<int>(m_model.Runs().back().levels.size()) - 1;
    m_back->setEnabled(run && m_shownSteps > 0);
    m_forward->setEnabled(more);
    // Nothing to play until a run has steps left to show.
    m_play->setEnabled(Playing() || more);
    m_play->setText(Playing() ? tr("Pause") : tr("Play"));
}

void ExplorerWindow::StartRunAt(double level)
{
    // A network's run starts from its seeds.
    if (m_networkMode)
        return;
    m_model.StartRun(level);
    m_start->SetValue(level);
    m_runSeed->setText(tr("start %1").arg(level, 0, 'f', 2));
    m_shownSteps = 0;
    SetPlaying(true);
    Refresh();
}

void ExplorerWindow::RandomStart()
{
    if (m_networkMode)
        return;
    const std::uint32_t seed = m_model.StartRandomRun(m_nextSeed++);
    m_runSeed->setText(tr("seed %1, start %2").arg(seed).arg(m_model.Runs().back().levels.front(), 0, 'f', 2));
    m_shownSteps = 0;
    SetPlaying(true);
    Refresh();
}

void ExplorerWindow::SetPlaying(bool playing)
{
    if (playing && !m_model.Runs().empty())
        m_timer.start();
    else
        m_timer.stop();
    ShowStepControls();
}

void ExplorerWindow::StepForward()
{
    if (m_model.Runs().empty())
        return;
    m_shownSteps = std::min(m_shownSteps + 1, static_cast<int>(m_model.Runs().back().levels.size()) - 1);
    Refresh();
}

void ExplorerWindow::StepBack()
{
    m_shownSteps = std::max(m_shownSteps - 1, 0);
    Refresh();
}

void ExplorerWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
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

}
