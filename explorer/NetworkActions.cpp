// The explorer's third kind of population: a network, its controls, its run
// and its picture. The graph, thresholds and seeds are drawn exactly as the
// companion's `cascade` draws them for the same settings and seed.

#include "ExplorerWindowState.h"
#include "graph/GraphFiles.h"
#include "NetworkFamilies.h"

#include "graph/Families.h"
#include "graph/Realisation.h"
#include "platform/core/NumberText.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace tolvane::explorer {

using Family = NetworkSettings::Family;
using Seeds = NetworkSettings::Seeds;

// Builds the network's controls and ties them to NetworkChanged(), which reads them all together
// whichever one moved. The widget is returned without a parent, so the caller has to place it.
// Labels, ranges and visibility here are only a beginning: PutNetworkSettings() sets them to suit
// the settings shown.
QWidget* ExplorerWindow::BuildNetworkControls()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* familyRow = new QFormLayout;
    d->family = new QComboBox;
    // The order of the items is part of the code: PutNetworkSettings() and NetworkChanged() cast
    // between this index and Family. An item added or moved needs the same change in the enum and
    // in FamilyCount, since the place after the families belongs to a file's graph.
    d->family->addItems({ tr("ring"), tr("small world"), tr("random (Erdős–Rényi)"), tr("regular"), tr("preferential attachment") });
    d->family->setAccessibleName(tr("Graph family"));
    d->family->setObjectName(QStringLiteral("family"));
    d->family->setToolTip(tr("How the ties are made: a ring of neighbours, the ring with ties rewired at random, ties at random, everyone with the "
                             "same number of ties, or newcomers tying to the well tied."));
    familyRow->addRow(tr("&Graph"), d->family);
    column->addLayout(familyRow);
    d->nodes = new NumberControl(tr("N&odes"), 10, 1'000'000, 0, NumberControl::Scale::Logarithmic);
    d->nodes->setObjectName(QStringLiteral("nodes"));
    d->nodes->SetToolTip(tr("How many people the network has (10 to 1,000,000; up to 2,000 are drawn)."));
    // One control serves every family; its label, tip, decimals and range are replaced from
    // NumberOf() whenever settings are put.
    d->familyNumber = new NumberControl(tr("mean degree (Z)"), 0, 20, 2, NumberControl::Scale::Linear);
    d->familyNumber->setObjectName(QStringLiteral("familyNumber"));
    d->rewiring = new NumberControl(tr("rewired (P)"), 0, 1, 3, NumberControl::Scale::Linear);
    d->rewiring->setObjectName(QStringLiteral("rewiring"));
    d->rewiring->SetToolTip(tr("The share of the ring's ties moved to a node at random."));
    column->addWidget(d->nodes);
    column->addWidget(d->familyNumber);
    column->addWidget(d->rewiring);
    auto* seedsRow = new QFormLayout;
    d->seedKind = new QComboBox;
    // These indices are cast to Seeds and back, so the items have to stay in the enum's order.
    d->seedKind->addItems({ tr("a share at random (%)"), tr("the best tied"), tr("clicked nodes") });
    d->seedKind->setAccessibleName(tr("Seeds"));
    d->seedKind->setToolTip(tr("The seeds take part from the start and never leave: a share of the nodes at random, the nodes with the most ties, "
                               "or the nodes clicked in the picture."));
    seedsRow->addRow(tr("See&ds"), d->seedKind);
    column->addLayout(seedsRow);
    d->seedNumber = new NumberControl(tr("how many"), 0, 100, 2, NumberControl::Scale::Linear);
    d->seedNumber->setObjectName(QStringLiteral("seedNumber"));
    column->addWidget(d->seedNumber);
    auto* needRow = new QFormLayout;
    d->entryNeed = new QComboBox;
    d->entryNeed->addItems({ tr("a share of friends"), tr("a number of friends") });
    d->entryNeed->setAccessibleName(tr("Each joins at"));
    d->entryNeed->setToolTip(tr("Each joins once a share of the friends take part (the entry thresholds above, in percent of the neighbours), or once "
                                "a number of them do, however many friends they have."));
    needRow->addRow(tr("&Joins at"), d->entryNeed);
    column->addLayout(needRow);
    d->friends = new NumberControl(tr("each needs (friends)"), 0, 50, 0, NumberControl::Scale::Linear);
    d->friends->setObjectName(QStringLiteral("friends"));
    d->friends->SetToolTip(tr("How many friends must take part before one joins (count:K)."));
    column->addWidget(d->friends);
    auto* updateRow = new QFormLayout;
    d->update = new QComboBox;
    // Index 0 is Sync, 1 is Async and 2 is Partial, spelled out by comparisons in
    // PutNetworkSettings() and NetworkChanged() rather than by a cast.
    d->update->addItems({ tr("everyone at once"), tr("one at a time"), tr("a share at a time") });
    d->update->setAccessibleName(tr("Updates"));
    d->update->setToolTip(tr("Everyone looks at the last step at once, or people look one at a time in a random order, each seeing the others' latest "
                             "choices, or at each step a share of the people, drawn at random, look at the last step."));
    updateRow->addRow(tr("&Updates"), d->update);
    column->addLayout(updateRow);
    d->updateShare = new NumberControl(tr("share a step (α)"), 0.01, 1, 2, NumberControl::Scale::Linear);
    d->updateShare->setObjectName(QStringLiteral("updateShare"));
    d->updateShare->SetToolTip(tr("The chance that a person looks at the last step at each step (partial:A)."));
    column->addWidget(d->updateShare);
    auto* seedRow = new QHBoxLayout;
    d->graphSeed = new QSpinBox;
    // The upper end stays below the largest 32-bit int, 2,147,483,647, so a seed passes between
    // the spin box's int and the settings' unsigned number unchanged.
    d->graphSeed->setRange(0, 2'000'000'000);
    d->graphSeed->setAccessibleName(tr("Network seed"));
    d->graphSeed->setToolTip(tr("The seed of the graph, the thresholds and the random seeds: the same seed gives the same network as tolvane-cli cascade "
                                "--seed."));
    d->newGraph = new QPushButton(tr("New net&work"));
    d->newGraph->setToolTip(tr("Draw another network from the same settings (a new seed)."));
    seedRow->addWidget(d->newGraph, 1);
    seedRow->addWidget(d->graphSeed);
    column->addLayout(seedRow);

    for (QComboBox* combo : { d->family, d->seedKind, d->update, d->entryNeed })
        connect(combo, &QComboBox::currentIndexChanged, this, &ExplorerWindow::NetworkChanged);
    for (NumberControl* number : { d->nodes, d->familyNumber, d->rewiring, d->seedNumber, d->updateShare, d->friends })
        connect(number, &NumberControl::valueChanged, this, &ExplorerWindow::NetworkChanged);
    connect(d->graphSeed, &QSpinBox::valueChanged, this, &ExplorerWindow::NetworkChanged);
    // The remainder lies between 0 and 1,999,999,999, inside the box's range. The new network is
    // not made here: the box's valueChanged leads to NetworkChanged(), as if the seed had been
    // typed.
    connect(d->newGraph, &QPushButton::clicked, this, [this] { d->graphSeed->setValue(static_cast<int>(ClockSeed() % 2'000'000'000u)); });
    return box;
}

// Shows settings in the controls and writes their thresholds into the model, without making a
// network. NetworkChanged() also uses it to put the old settings back after refusing new ones, so
// it has to set everything that method reads.
void ExplorerWindow::PutNetworkSettings(const NetworkSettings& settings)
{
    // The blockers last until the method returns. NetworkChanged() reads all the controls at once,
    // so a signal from a combo box halfway through would have it mix new settings with old ones. A
    // vector can hold them because a QSignalBlocker can be moved.
    std::vector<QSignalBlocker> blockers;
    for (QObject* control : std::initializer_list<QObject*> { d->family, d->seedKind, d->update, d->entryNeed, d->graphSeed, d->entryKind, d->exitKind, d->crowd })
        blockers.emplace_back(control);
    // A file's graph is named as the graph, in an item after the families.
    while (d->family->count() > FamilyCount)
        d->family->removeItem(FamilyCount);
    // The loop above has removed an earlier file's item, so the new one lands at index FamilyCount
    // exactly, and opening several files in a row leaves just the last one's name.
    if (settings.file) {
        d->family->addItem(tr("file: %1").arg(QFileInfo(QString::fromStdString(settings.filePath)).fileName()));
        d->family->setCurrentIndex(FamilyCount);
    } else {
        d->family->setCurrentIndex(static_cast<int>(settings.family));
    }
    // Decimals and range are set before the value, so that the value meets the limits of its own
    // family and not those of the family shown before.
    const FamilyNumber number = NumberOf(settings.family);
    d->familyNumber->SetLabel(tr(number.name));
    d->familyNumber->SetToolTip(tr(number.tip));
    d->familyNumber->SetDecimals(number.decimals);
    d->familyNumber->SetRange(number.low, number.high);
    d->familyNumber->SetValue(settings.number);
    d->rewiring->setVisible(settings.family == Family::SmallWorld);
    d->rewiring->SetValue(settings.rewiring);
    d->nodes->SetValue(static_cast<double>(settings.nodes));
    d->seedKind->setCurrentIndex(static_cast<int>(settings.seeds));
    d->seedNumber->setVisible(settings.seeds != Seeds::Clicked);
    d->seedNumber->SetLabel(settings.seeds == Seeds::Fraction ? tr("share of the nodes (%)") : tr("how many"));
    d->seedNumber->SetToolTip(settings.seeds == Seeds::Fraction ? tr("The share of the nodes, drawn at random, who take part from the start and never leave.")
                                                                : tr("How many of the best-tied nodes take part from the start and never leave."));
    // A share may be 0.25 %, but the best tied are counted in whole nodes, hence no decimals for
    // them.
    d->seedNumber->SetDecimals(settings.seeds == Seeds::Fraction ? 2 : 0);
    d->seedNumber->SetValue(settings.seedNumber);
    d->update->setCurrentIndex(settings.update == Update::Sync ? 0 : settings.update == Update::Async ? 1
                                                                                                      : 2);
    d->updateShare->setVisible(settings.update == Update::Partial);
    d->updateShare->SetValue(settings.updateShare);
    d->entryNeed->setCurrentIndex(settings.entryCount ? 1 : 0);
    d->friends->setVisible(settings.entryCount.has_value());
    // Without a count the control is hidden but still holds 2. That is the number NetworkChanged()
    // picks up when the user switches from a share of friends to a number of them.
    d->friends->SetValue(settings.entryCount.value_or(2));
    d->start->SetValue(settings.startShare);
    // A file's graph has its own nodes and ties: its family's numbers rest,
    // greyed, showing the file's own figures where it has them.
    d->graphSeed->setEnabled(!settings.file);
    if (settings.file) {
        const Adjacency& graph = settings.file->graph;
        d->familyNumber->SetLabel(tr(NumberOf(Family::Random).name));
        d->familyNumber->SetToolTip(tr("The graph file's own mean degree: twice its ties over its nodes."));
        d->nodes->ShowFigure(QLocale().toString(static_cast<qlonglong>(graph.Nodes())));
        // Each tie gives a degree to two nodes: 34 nodes with 78 ties show 2 × 78 / 34 = 4.59. A
        // graph without nodes gets an empty figure in place of a division by zero.
        d->familyNumber->ShowFigure(graph.Nodes() ? QLocale().toString(2.0 * static_cast<double>(graph.Edges()) / static_cast<double>(graph.Nodes()), 'f', 2) : QString());
        d->rewiring->ShowFigure(QString());
    } else {
        for (NumberControl* control : { d->nodes, d->familyNumber, d->rewiring })
            control->ShowFigure(std::nullopt);
    }
    // A file's graph stays the same under a new seed, so the button offers a new draw, not a new
    // network. It still works while the seed box is greyed, since setValue() does not ask whether
    // a box is enabled.
    d->newGraph->setText(settings.file ? tr("New draw") : tr("New net&work"));
    d->graphSeed->setValue(static_cast<int>(settings.seed));
    // The thresholds: the plan's controls, in percent of neighbours.
    DataSetSource source = d->model.Source(d->model.DataSet());
    // Only these three change in the copy; the source's other fields, such as its members and
    // seed, go back as they were. NetworkChanged() reads the same three from the model again.
    source.entry = settings.entry;
    source.exit = settings.exit;
    source.crowd = settings.crowd;
    d->model.SetSource(d->model.DataSet(), source);
}

// Switches the window to a network, from a plan or from another network. The controls and the
// model get the settings first, then ShowSource() runs on the thresholds just written.
// MakeNetwork() is handed the settings themselves, so a number that a control shows with fewer
// decimals is not rounded on the way.
void ExplorerWindow::ShowNetwork(const NetworkSettings& settings)
{
    StopCrowds();
    SetPlaying(false);
    // The plan's start is kept only on the way in from a plan, and before PutNetworkSettings()
    // overwrites the control. With a plan at 10 and two networks at 5 opened in turn, the second
    // must not save 5, or LeaveNetwork() would bring back the wrong start.
    if (!d->networkMode)
        d->planStart = d->start->Value();
    d->networkMode = true;
    d->curve->SetClickable(false);
    // The Steps control shows the steps the network runs.
    {
        // With the box's signal blocked, the model has to be told the steps directly on the line
        // after.
        const QSignalBlocker blocker(d->stepsBox);
        d->stepsBox->setValue(settings.steps);
        d->model.SetSteps(settings.steps);
    }
    {
        const QSignalBlocker blocker(d->kind);
        d->kind->setCurrentIndex(1);
    }
    PutNetworkSettings(settings);
    ShowSource();
    MakeNetwork(settings);
}

// Undoes what ShowNetwork() set up and does nothing when no network is shown, so ShowLesson() can
// call it whatever is on screen. It does not redraw: the caller shows the next population, as
// ShowPlan() does.
void ExplorerWindow::LeaveNetwork()
{
    if (!d->networkMode)
        return;
    d->series->SetReference(std::nullopt, {});
    StopNetworkStrip();
    d->pendingNetwork.reset();
    d->stripNetworkKey.clear();
    d->strip->setToolTip(tr("Where runs from nobody settle as the last moved number changes; click to set it."));
    // Cleared before the start is set back: NetworkChanged() returns at once outside network mode,
    // so no change below can set off a new network.
    d->networkMode = false;
    d->curve->SetClickable(true);
    d->start->SetValue(d->planStart);  // the plan's start again
    const QSignalBlocker blocker(d->kind);
    d->kind->setCurrentIndex(0);
}

// Goes back from a network to the plan. The network is left first, so that ShowSource() and
// Refresh() at the end run in plan mode, with the plan's own start back in its control and no old
// runs.
void ExplorerWindow::ShowPlan()
{
    if (!d->networkMode)
        return;
    LeaveNetwork();
    d->model.ClosePlanFile();
    d->model.ClearRuns();
    d->shownSteps = 0;
    ShowSource();
    Refresh();
}

// Answers a change in the network's controls: gathers new settings, tidies the numbers that go
// with a changed choice, and either makes the network or refuses and restores the old one's
// settings.
void ExplorerWindow::NetworkChanged()
{
    if (!d->networkMode)
        return;
    // Starting from the present settings carries over what is not read from a control below, such
    // as the steps, the clicked nodes and the file.
    NetworkSettings settings = d->network.Settings();
    // The item after the families names a file's graph while one is shown.
    const bool fileChosen = d->family->currentIndex() >= FamilyCount;
    // While a file is shown its item has no Family value to cast to, so the family kept in the
    // settings stays as it was.
    const auto family = fileChosen ? settings.family : static_cast<Family>(d->family->currentIndex());
    // Picking a family leaves a file's graph.
    if (settings.file && !fileChosen) {
        // Clicked seeds are node numbers of the file's graph and would point at unrelated nodes in
        // another one.
        settings.file.reset();
        settings.filePath.clear();
        settings.clicked.clear();
    }
    if (family != settings.family) {
        // Each family's number means something else: start from its middle.
        settings.family = family;
        // The control still holds the old family's number, so it is not read. The new number is 3,
        // or the top of the range where that is lower: a range ending at 2 starts at 2, one ending
        // at 20 starts at 3.
        const FamilyNumber number = NumberOf(family);
        settings.number = family == Family::Random ? 3 : std::min(number.high, 3.0);
    } else {
        settings.number = d->familyNumber->Value();
    }
    // With a file the nodes control shows the file's figure and is not read. Otherwise its double
    // is rounded to a whole count.
    if (!settings.file)
        settings.nodes = static_cast<std::int64_t>(std::llround(d->nodes->Value()));
    settings.rewiring = d->rewiring->Value();
    const auto seeds = static_cast<Seeds>(d->seedKind->currentIndex());
    // Both kinds share one control, so the old number is dropped when the kind changes: 25 percent
    // at random must not turn into the 25 best tied.
    if (seeds != settings.seeds) {
        settings.seeds = seeds;
        settings.seedNumber = 1;  // one node, or one percent of them
    } else {
        settings.seedNumber = d->seedNumber->Value();
    }
    if (settings.seeds == Seeds::TopDegree)
        settings.seedNumber = std::round(settings.seedNumber);
    settings.update = d->update->currentIndex() == 0 ? Update::Sync : d->update->currentIndex() == 1 ? Update::Async
                                                                                                     : Update::Partial;
    settings.updateShare = d->updateShare->Value();
    // An absent entryCount means that people join at a share of their friends; a present one, even
    // 0, means a count.
    if (d->entryNeed->currentIndex() == 1)
        settings.entryCount = static_cast<std::int32_t>(std::lround(d->friends->Value()));
    else
        settings.entryCount.reset();
    settings.seed = static_cast<std::uint32_t>(d->graphSeed->value());
    settings.startShare = d->start->Value();
    const DataSetSource& source = d->model.Source(d->model.DataSet());
    settings.entry = source.entry;
    settings.exit = source.exit;
    settings.crowd = source.crowd;
    // Numbers a family cannot take are brought into its range.
    if (settings.family != Family::Random)
        settings.number = std::round(settings.number);
    // On a refusal the reason goes into the summary, and the controls and the model's thresholds
    // return to the settings of the network still held. Nothing is made and the lesson is not told
    // of any change.
    if (const auto problem = NetworkModel::Problem(settings)) {
        d->summary->setText(tr("No network: %1.").arg(QString::fromStdString(*problem)));
        PutNetworkSettings(d->network.Settings());
        return;
    }
    // The settings go back into the controls because rounding or a changed choice may have altered
    // them since they were read, and because some controls show or hide with the choice.
    // LessonLeft() comes last, as it compares the lesson's views with the settings held by
    // d->network.
    PutNetworkSettings(settings);
    MakeNetwork(settings);
    LessonLeft();
}

// Makes a clicked node a seed, or takes it away if it is one already. With the best tied nodes 4
// and 7 as seeds, a click on 9 leaves the clicked list 4, 7, 9, while a click on 7 leaves just 4.
void ExplorerWindow::ToggleSeed(std::uint32_t node)
{
    if (!d->networkMode || !d->network.Ready())
        return;
    NetworkSettings settings = d->network.Settings();
    // The seeds shown so far become clicked ones, and the click adds or
    // takes away one.
    if (settings.seeds != Seeds::Clicked) {
        // Held() is read from the present network, so seeds drawn by share or by degree turn into
        // a plain list of nodes, and the first click changes one node and not the whole set.
        settings.clicked = d->network.Held();
        settings.seeds = Seeds::Clicked;
    }
    // Looking the node up first keeps a click from entering it twice, so a second click on the
    // same node undoes the first.
    const auto at = std::find(settings.clicked.begin(), settings.clicked.end(), node);
    if (at == settings.clicked.end())
        settings.clicked.push_back(node);
    else
        settings.clicked.erase(at);
    PutNetworkSettings(settings);
    MakeNetwork(settings);
    LessonLeft();
}

// Puts the run, the graph and any theory into one text. It needs a network that has been run, with
// at least the starting level in its run.
QString ExplorerWindow::NetworkSummary() const
{
    // A run without a period has not settled. Where the entry step is known, the first repeat
    // comes one period later: a cycle of period 2 entered at step 6 repeats from step 8, and a
    // fixed point entered at step 6 repeats from step 7. Without the entry step a shorter sentence
    // is used.
    const NetworkRun& run = d->network.Run();
    const Adjacency& graph = d->network.Graph();
    // Where the run settles, as the companion says it: the step it enters
    // its fixed point or cycle, and the step that first repeats it.
    const QString outcome = !run.period  ? (run.Steps() == 1 ? tr("not settled after 1 step") : tr("not settled after %1 steps").arg(run.Steps()))
        : run.enters && *run.period == 1 ? tr("enters a fixed point at step %1 (repeats from step %2)").arg(*run.enters).arg(*run.enters + 1)
        : run.enters                     ? tr("enters a cycle of period %1 at step %2 (repeats from step %3)").arg(*run.period).arg(*run.enters).arg(*run.enters + *run.period)
        : *run.period == 1               ? (run.Steps() == 1 ? tr("a fixed point after 1 step") : tr("a fixed point after %1 steps").arg(run.Steps()))
                                         : tr("a cycle of period %1").arg(*run.period);
    // Taken from the run's first level, not from the startShare setting, so the text tells where
    // this run really began.
    const double start = run.levels.front();
    // People who count their friends have no well-mixed curve.
    QString text = d->network.Settings().entryCount
        ? tr("%1 nodes, %2 ties. Final %3 % (%4).").arg(graph.Nodes()).arg(graph.Edges()).arg(run.Final(), 0, 'g', 4).arg(outcome)
        : tr("%1 nodes, %2 ties. Final %3 % (%4); the same people well mixed from %5 %: %6 %.")
              .arg(graph.Nodes())
              .arg(graph.Edges())
              .arg(run.Final(), 0, 'g', 4)
              .arg(outcome)
              .arg(start, 0, 'g', 3)
              .arg(RunLevels(d->model.CurveNow(), std::min(start, 99.0), RunLength { 0, true }).back(), 0, 'g', 4);
    // Added only when the network has a theory to offer. With a file the wording speaks of random
    // graphs with the same degrees, since the file's graph itself was not drawn from a family.
    if (const auto& theory = d->network.Theory())
        text += (d->network.Settings().file ? tr(" Theory for random graphs with these degrees: global cascades %1 (condition %2), expected final %3 %.")
                                            : tr(" Theory: global cascades %1 (condition %2), expected final %3 %."))
                    .arg(theory->possible ? tr("possible") : tr("impossible"))
                    .arg(theory->condition, 0, 'f', 3)
                    .arg(theory->final, 0, 'g', 4);
    return text;
}

}
