// The explorer's third kind of population: a network, its controls, its run
// and its picture. The graph, thresholds and seeds are drawn exactly as the
// companion's `cascade` draws them for the same settings and seed.

#include "ExplorerWindow.h"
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

QWidget* ExplorerWindow::BuildNetworkControls()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* familyRow = new QFormLayout;
    m_family = new QComboBox;
    m_family->addItems({ tr("ring"), tr("small world"), tr("random (Erdős–Rényi)"), tr("regular"), tr("preferential attachment") });
    m_family->setAccessibleName(tr("Graph family"));
    m_family->setObjectName(QStringLiteral("family"));
    m_family->setToolTip(tr("How the ties are made: a ring of neighbours, the ring with ties rewired at random, ties at random, everyone with the "
                            "same number of ties, or newcomers tying to the well tied."));
    familyRow->addRow(tr("&Graph"), m_family);
    column->addLayout(familyRow);
    m_nodes = new NumberControl(tr("N&odes"), 10, 1'000'000, 0, NumberControl::Scale::Logarithmic);
    m_nodes->setObjectName(QStringLiteral("nodes"));
    m_nodes->SetToolTip(tr("How many people the network has (10 to 1,000,000; up to 2,000 are drawn)."));
    m_familyNumber = new NumberControl(tr("mean degree (Z)"), 0, 20, 2, NumberControl::Scale::Linear);
    m_familyNumber->setObjectName(QStringLiteral("familyNumber"));
    m_rewiring = new NumberControl(tr("rewired (P)"), 0, 1, 3, NumberControl::Scale::Linear);
    m_rewiring->setObjectName(QStringLiteral("rewiring"));
    m_rewiring->SetToolTip(tr("The share of the ring's ties moved to a node at random."));
    column->addWidget(m_nodes);
    column->addWidget(m_familyNumber);
    column->addWidget(m_rewiring);
    auto* seedsRow = new QFormLayout;
    m_seedKind = new QComboBox;
    m_seedKind->addItems({ tr("a share at random (%)"), tr("the best tied"), tr("clicked nodes") });
    m_seedKind->setAccessibleName(tr("Seeds"));
    m_seedKind->setToolTip(tr("The seeds take part from the start and never leave: a share of the nodes at random, the nodes with the most ties, "
                              "or the nodes clicked in the picture."));
    seedsRow->addRow(tr("See&ds"), m_seedKind);
    column->addLayout(seedsRow);
    m_seedNumber = new NumberControl(tr("how many"), 0, 100, 2, NumberControl::Scale::Linear);
    m_seedNumber->setObjectName(QStringLiteral("seedNumber"));
    column->addWidget(m_seedNumber);
    auto* updateRow = new QFormLayout;
    m_update = new QComboBox;
    m_update->addItems({ tr("everyone at once"), tr("one at a time") });
    m_update->setAccessibleName(tr("Updates"));
    m_update->setToolTip(tr("Everyone looks at the last step at once, or people look one at a time in a random order, each seeing the others' latest "
                            "choices."));
    updateRow->addRow(tr("&Updates"), m_update);
    column->addLayout(updateRow);
    auto* seedRow = new QHBoxLayout;
    m_graphSeed = new QSpinBox;
    m_graphSeed->setRange(0, 2'000'000'000);
    m_graphSeed->setAccessibleName(tr("Network seed"));
    m_graphSeed->setToolTip(tr("The seed of the graph, the thresholds and the random seeds: the same seed gives the same network as tolvane-cli cascade "
                               "--seed."));
    m_newGraph = new QPushButton(tr("New net&work"));
    m_newGraph->setToolTip(tr("Draw another network from the same settings (a new seed)."));
    seedRow->addWidget(m_newGraph, 1);
    seedRow->addWidget(m_graphSeed);
    column->addLayout(seedRow);

    for (QComboBox* combo : { m_family, m_seedKind, m_update })
        connect(combo, &QComboBox::currentIndexChanged, this, &ExplorerWindow::NetworkChanged);
    for (NumberControl* number : { m_nodes, m_familyNumber, m_rewiring, m_seedNumber })
        connect(number, &NumberControl::valueChanged, this, &ExplorerWindow::NetworkChanged);
    connect(m_graphSeed, &QSpinBox::valueChanged, this, &ExplorerWindow::NetworkChanged);
    connect(m_newGraph, &QPushButton::clicked, this, [this] { m_graphSeed->setValue(static_cast<int>(ClockSeed() % 2'000'000'000u)); });
    return box;
}

void ExplorerWindow::PutNetworkSettings(const NetworkSettings& settings)
{
    std::vector<QSignalBlocker> blockers;
    for (QObject* control : std::initializer_list<QObject*> { m_family, m_seedKind, m_update, m_graphSeed, m_entryKind, m_exitKind, m_crowd })
        blockers.emplace_back(control);
    // A file's graph is named as the graph, in an item after the families.
    while (m_family->count() > FamilyCount)
        m_family->removeItem(FamilyCount);
    if (settings.file) {
        m_family->addItem(tr("file: %1").arg(QFileInfo(QString::fromStdString(settings.filePath)).fileName()));
        m_family->setCurrentIndex(FamilyCount);
    } else {
        m_family->setCurrentIndex(static_cast<int>(settings.family));
    }
    const FamilyNumber number = NumberOf(settings.family);
    m_familyNumber->SetLabel(tr(number.name));
    m_familyNumber->SetToolTip(tr(number.tip));
    m_familyNumber->SetDecimals(number.decimals);
    m_familyNumber->SetRange(number.low, number.high);
    m_familyNumber->SetValue(settings.number);
    m_rewiring->setVisible(settings.family == Family::SmallWorld);
    m_rewiring->SetValue(settings.rewiring);
    m_nodes->SetValue(static_cast<double>(settings.nodes));
    m_seedKind->setCurrentIndex(static_cast<int>(settings.seeds));
    m_seedNumber->setVisible(settings.seeds != Seeds::Clicked);
    m_seedNumber->SetLabel(settings.seeds == Seeds::Fraction ? tr("share of the nodes (%)") : tr("how many"));
    m_seedNumber->SetToolTip(settings.seeds == Seeds::Fraction ? tr("The share of the nodes, drawn at random, who take part from the start and never leave.")
                                                               : tr("How many of the best-tied nodes take part from the start and never leave."));
    m_seedNumber->SetDecimals(settings.seeds == Seeds::Fraction ? 2 : 0);
    m_seedNumber->SetValue(settings.seedNumber);
    m_update->setCurrentIndex(settings.update == Update::Sync ? 0 : 1);
    m_start->SetValue(settings.startShare);
    // A file's graph has its own nodes and ties: its family's numbers rest,
    // greyed, showing the file's own figures where it has them.
    m_graphSeed->setEnabled(!settings.file);
    if (settings.file) {
        const Adjacency& graph = settings.file->graph;
        m_familyNumber->SetLabel(tr(NumberOf(Family::Random).name));
        m_familyNumber->SetToolTip(tr("The graph file's own mean degree: twice its ties over its nodes."));
        m_nodes->ShowFigure(QLocale().toString(static_cast<qlonglong>(graph.Nodes())));
        m_familyNumber->ShowFigure(graph.Nodes() ? QLocale().toString(2.0 * static_cast<double>(graph.Edges()) / static_cast<double>(graph.Nodes()), 'f', 2) : QString());
        m_rewiring->ShowFigure(QString());
    } else {
        for (NumberControl* control : { m_nodes, m_familyNumber, m_rewiring })
            control->ShowFigure(std::nullopt);
    }
    m_newGraph->setText(settings.file ? tr("New draw") : tr("New net&work"));
    m_graphSeed->setValue(static_cast<int>(settings.seed));
    // The thresholds: the plan's controls, in percent of neighbours.
    DataSetSource source = m_model.Source(m_model.DataSet());
    source.entry = settings.entry;
    source.exit = settings.exit;
    source.crowd = settings.crowd;
    m_model.SetSource(m_model.DataSet(), source);
}

void ExplorerWindow::ShowNetwork(const NetworkSettings& settings)
{
    StopCrowds();
    SetPlaying(false);
    if (!m_networkMode)
        m_planStart = m_start->Value();
    m_networkMode = true;
    m_curve->SetClickable(false);
    // The Steps control shows the steps the network runs.
    {
        const QSignalBlocker blocker(m_stepsBox);
        m_stepsBox->setValue(settings.steps);
        m_model.SetSteps(settings.steps);
    }
    {
        const QSignalBlocker blocker(m_kind);
        m_kind->setCurrentIndex(1);
    }
    PutNetworkSettings(settings);
    ShowSource();
    MakeNetwork(settings);
}

void ExplorerWindow::LeaveNetwork()
{
    if (!m_networkMode)
        return;
    m_series->SetReference(std::nullopt, {});
    StopNetworkStrip();
    m_pendingNetwork.reset();
    m_stripNetworkKey.clear();
    m_strip->setToolTip(tr("Where runs from nobody settle as the last moved number changes; click to set it."));
    m_networkMode = false;
    m_curve->SetClickable(true);
    m_start->SetValue(m_planStart);  // the plan's start again
    const QSignalBlocker blocker(m_kind);
    m_kind->setCurrentIndex(0);
}

void ExplorerWindow::ShowPlan()
{
    if (!m_networkMode)
        return;
    LeaveNetwork();
    m_model.ClosePlanFile();
    m_model.ClearRuns();
    m_shownSteps = 0;
    ShowSource();
    Refresh();
}

void ExplorerWindow::NetworkChanged()
{
    if (!m_networkMode)
        return;
    NetworkSettings settings = m_network.Settings();
    // The item after the families names a file's graph while one is shown.
    const bool fileChosen = m_family->currentIndex() >= FamilyCount;
    const auto family = fileChosen ? settings.family : static_cast<Family>(m_family->currentIndex());
    // Picking a family leaves a file's graph.
    if (settings.file && !fileChosen) {
        settings.file.reset();
        settings.filePath.clear();
        settings.clicked.clear();
    }
    if (family != settings.family) {
        // Each family's number means something else: start from its middle.
        settings.family = family;
        const FamilyNumber number = NumberOf(family);
        settings.number = family == Family::Random ? 3 : std::min(number.high, 3.0);
    } else {
        settings.number = m_familyNumber->Value();
    }
    if (!settings.file)
        settings.nodes = static_cast<std::int64_t>(std::llround(m_nodes->Value()));
    settings.rewiring = m_rewiring->Value();
    const auto seeds = static_cast<Seeds>(m_seedKind->currentIndex());
    if (seeds != settings.seeds) {
        settings.seeds = seeds;
        settings.seedNumber = 1;  // one node, or one percent of them
    } else {
        settings.seedNumber = m_seedNumber->Value();
    }
    if (settings.seeds == Seeds::TopDegree)
        settings.seedNumber = std::round(settings.seedNumber);
    settings.update = m_update->currentIndex() == 0 ? Update::Sync : Update::Async;
    settings.seed = static_cast<std::uint32_t>(m_graphSeed->value());
    settings.startShare = m_start->Value();
    const DataSetSource& source = m_model.Source(m_model.DataSet());
    settings.entry = source.entry;
    settings.exit = source.exit;
    settings.crowd = source.crowd;
    // Numbers a family cannot take are brought into its range.
    if (settings.family != Family::Random)
        settings.number = std::round(settings.number);
    if (const auto problem = NetworkModel::Problem(settings)) {
        m_summary->setText(tr("No network: %1.").arg(QString::fromStdString(*problem)));
        PutNetworkSettings(m_network.Settings());
        return;
    }
    PutNetworkSettings(settings);
    MakeNetwork(settings);
    LessonLeft();
}

void ExplorerWindow::ToggleSeed(std::uint32_t node)
{
    if (!m_networkMode || !m_network.Ready())
        return;
    NetworkSettings settings = m_network.Settings();
    // The seeds shown so far become clicked ones, and the click adds or
    // takes away one.
    if (settings.seeds != Seeds::Clicked) {
        settings.clicked = m_network.Held();
        settings.seeds = Seeds::Clicked;
    }
    const auto at = std::find(settings.clicked.begin(), settings.clicked.end(), node);
    if (at == settings.clicked.end())
        settings.clicked.push_back(node);
    else
        settings.clicked.erase(at);
    PutNetworkSettings(settings);
    MakeNetwork(settings);
    LessonLeft();
}

QString ExplorerWindow::NetworkSummary() const
{
    const NetworkRun& run = m_network.Run();
    const Adjacency& graph = m_network.Graph();
    // Where the run settles, as the companion says it: the step it enters
    // its fixed point or cycle, and the step that first repeats it.
    const QString outcome = !run.period  ? (run.Steps() == 1 ? tr("not settled after 1 step") : tr("not settled after %1 steps").arg(run.Steps()))
        : run.enters && *run.period == 1 ? tr("enters a fixed point at step %1 (repeats from step %2)").arg(*run.enters).arg(*run.enters + 1)
        : run.enters                     ? tr("enters a cycle of period %1 at step %2 (repeats from step %3)").arg(*run.period).arg(*run.enters).arg(*run.enters + *run.period)
        : *run.period == 1               ? (run.Steps() == 1 ? tr("a fixed point after 1 step") : tr("a fixed point after %1 steps").arg(run.Steps()))
                                         : tr("a cycle of period %1").arg(*run.period);
    const double start = run.levels.front();
    const double wellMixed = RunLevels(m_model.CurveNow(), std::min(start, 99.0), RunLength { 0, true }).back();
    QString text = tr("%1 nodes, %2 ties. Final %3 % (%4); the same people well mixed from %5 %: %6 %.")
                       .arg(graph.Nodes())
                       .arg(graph.Edges())
                       .arg(run.Final(), 0, 'g', 4)
                       .arg(outcome)
                       .arg(start, 0, 'g', 3)
                       .arg(wellMixed, 0, 'g', 4);
    if (const auto& theory = m_network.Theory())
        text += (m_network.Settings().file ? tr(" Theory for random graphs with these degrees: global cascades %1 (condition %2), expected final %3 %.")
                                           : tr(" Theory: global cascades %1 (condition %2), expected final %3 %."))
                    .arg(theory->possible ? tr("possible") : tr("impossible"))
                    .arg(theory->condition, 0, 'f', 3)
                    .arg(theory->final, 0, 'g', 4);
    return text;
}

}
