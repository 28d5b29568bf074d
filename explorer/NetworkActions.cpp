// The explorer's third kind of population: a network, its controls, its run
// and its picture. The graph, thresholds and seeds are drawn exactly as the
// companion's `cascade` draws them for the same settings and seed.

#include "ExplorerWindow.h"

#include "graph/Graph.h"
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

namespace {

using Family = NetworkSettings::Family;
using Seeds = NetworkSettings::Seeds;

// The families the Graph box lists, in the order of NetworkSettings::Family.
constexpr int FamilyCount = 5;

// What the family's number is called and how far it goes.
struct FamilyNumber {
    const char* name;
    double low, high;
    int decimals;
    const char* tip;
};

FamilyNumber NumberOf(Family family)
{
    switch (family) {
    case Family::Ring:
    case Family::SmallWorld:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "neighbours a side (R)"), 1, 20, 0,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many neighbours on each side of the ring everyone is tied to (1 to 20).") };
    case Family::Random:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "mean degree (Z)"), 0, 20, 2,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many ties a person has on average (0 to 20), the ties drawn at random.") };
    case Family::Regular:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "degree (K)"), 1, 40, 0,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many ties every person has (1 to 40).") };
    case Family::Preferential:
        return { QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "ties a newcomer (M)"), 1, 20, 0,
            QT_TRANSLATE_NOOP("tolvane::explorer::ExplorerWindow", "How many ties each newcomer makes, to the well tied more likely (1 to 20).") };
    }
    return { "", 0, 1, 0, "" };
}

}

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

bool ExplorerWindow::IsGraphFile(const QString& path)
{
    // The endings the graph reader goes by, and an edge list's own.
    if (graph::GraphFormatOf(QFile::encodeName(path).toStdString()) != graph::GraphFormat::EdgeList)
        return true;
    for (const char* ending : { ".edges", ".edgelist" })
        if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    // Any other name: an edge list by its first line that holds anything,
    // a comment ("#" or "%", which no data file has) or two fields of which
    // one is no number (a data file's records are numbers only). A file
    // that is no regular file, or numbers only, goes to the data file's
    // reader, which says what it is.
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // No data file is compressed; a graph often is.
    if (graph::IsCompressedFile(QFile::encodeName(path).toStdString()))
        return true;
    const QByteArray head = file.read(1 << 16);
    for (QByteArray line : head.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('#') || line.startsWith('%'))
            return true;
        // Fields apart by blanks or commas (a CSV edge list).
        const QList<QByteArray> fields = line.replace(',', ' ').simplified().split(' ');
        if (fields.size() < 2)
            return false;
        const auto number = [](const QByteArray& field) {
            bool ok = false;
            field.toLongLong(&ok, 0);
            return ok || ((field.startsWith('$') || field.startsWith('x')) && field.size() > 1 && (field.mid(1).toLongLong(&ok, 16), ok));
        };
        // A data file's records are numbers only; names, or a weight
        // written as networkx writes it, are an edge list's.
        return std::any_of(fields.begin(), fields.end(), [&](const QByteArray& field) { return !number(field); });
    }
    return false;
}

struct ExplorerWindow::GraphReading {
    std::atomic<bool> cancel { false };
    std::atomic<std::int64_t> bytes { 0 };
    QPointer<QProgressDialog> progress;  // the window's thread only
};

void ExplorerWindow::OpenGraphFile(const QString& path, GraphSettings kept)
{
    // A newer opening supersedes one still reading: the last file chosen
    // is the one shown.
    CancelGraphReading();
    CancelOpening();
    auto reading = std::make_shared<GraphReading>();
    m_graphReading = reading;
    // Read beside the window: a large file takes a while, shows how far it
    // is and can be cancelled. Its nodes become the network's, with the
    // thresholds and seeds shown now.
    const std::string name = QFile::encodeName(path).toStdString();
    m_summary->setText(tr("Reading the graph %1 …").arg(path));
    QProgressDialog* progress = ReadingProgress(QStringLiteral("graphReadingProgress"), tr("Reading the graph %1 …").arg(path), name,
        [reading] { reading->cancel = true; }, [reading] { return reading->bytes.load(); });
    reading->progress = progress;
    m_background.Start([this, reading, name, path, kept] {
        auto file = std::make_shared<graph::GraphFile>();
        std::string error;
        bool stopped = false;
        try {
            *file = graph::ReadGraphFile(name, false, { &reading->cancel, &reading->bytes });
        } catch (const graph::GraphWorkStopped&) {
            stopped = true;
        } catch (const std::bad_alloc&) {
            error = "not enough memory for the graph";
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        QMetaObject::invokeMethod(
            this,
            [this, reading, path, name, file, error, stopped, kept] {
                if (reading->progress)
                    reading->progress->deleteLater();
                if (reading != m_graphReading)
                    return;  // a newer file was chosen meanwhile
                m_graphReading.reset();
                if (stopped) {
                    ShowSummary();
                    return;
                }
                if (!error.empty()) {
                    ShowSummary();
                    ShowFileError(path, std::runtime_error(error));
                    return;
                }
                NetworkSettings settings = kept == GraphSettings::Shown && m_network.Ready() ? m_network.Settings() : NetworkSettings {};
                settings.file = file;
                settings.filePath = name;
                settings.clicked.clear();
                if (settings.seeds == Seeds::Clicked)
                    settings.seeds = Seeds::TopDegree;
                RememberRecent(path);
                ShowNetwork(settings);
                LessonLeft();
                // What the reading dropped or ignored, said for a while.
                QStringList said;
                if (file->dropped.selfLoops || file->dropped.repeated)
                    said << tr("%1 self-loops and %2 repeated ties dropped").arg(file->dropped.selfLoops).arg(file->dropped.repeated);
                for (const std::string& note : file->notes)
                    said << QString::fromStdString(note);
                if (!said.isEmpty())
                    statusBar()->showMessage(QFileInfo(path).fileName() + QStringLiteral(": ") + said.join(QStringLiteral("; ")), 12000);
            },
            Qt::QueuedConnection);
    });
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

struct ExplorerWindow::NetworkJob {
    NetworkModel model;
    bool failed = false;
    std::atomic<bool> stop { false };
};

void ExplorerWindow::StopNetworkWork()
{
    if (m_networkJob)
        m_networkJob->stop = true;
    CancelGraphReading();
}

void ExplorerWindow::CancelGraphReading()
{
    if (!m_graphReading)
        return;
    m_graphReading->cancel = true;
    if (m_graphReading->progress)
        m_graphReading->progress->deleteLater();
    m_graphReading.reset();
}

void ExplorerWindow::MakeNetwork(const NetworkSettings& settings)
{
    // Up to this many nodes a graph is made and run within a frame or two.
    constexpr std::int64_t AtOnce = 50'000;
    if (m_networkJob) {
        m_pendingNetwork = settings;
        return;
    }
    if (settings.nodes <= AtOnce) {
        try {
            m_network.Set(settings);
        } catch (const std::exception& failure) {
            // What the settings' checks did not foresee: said, and the
            // network shown before stays.
            m_summary->setText(tr("No network: %1.").arg(QString::fromStdString(failure.what())));
            return;
        }
        RunNetwork();
        return;
    }
    auto job = std::make_shared<NetworkJob>();
    job->model = m_network;  // the graph is kept when only thresholds or seeds move
    m_networkJob = job;
    m_summary->setText(tr("Making a network of %1 nodes …").arg(settings.nodes));
    m_background.Start([this, job, settings] {
        try {
            job->model.Set(settings, &job->stop);
        } catch (const graph::GraphWorkStopped&) {
            return;  // the window is going
        } catch (const std::exception&) {
            job->failed = true;  // memory: the shown network stays
        }
        QMetaObject::invokeMethod(this, [this, job] { FinishNetwork(job); }, Qt::QueuedConnection);
    });
}

void ExplorerWindow::FinishNetwork(const std::shared_ptr<NetworkJob>& job)
{
    if (job != m_networkJob)
        return;
    m_networkJob.reset();
    if (!m_networkMode)
        return;
    if (!job->failed) {
        m_network = std::move(job->model);
        RunNetwork();
    } else {
        m_summary->setText(tr("No network: not enough memory for %1 nodes.").arg(job->model.Settings().nodes));
    }
    if (m_pendingNetwork) {
        const NetworkSettings next = *m_pendingNetwork;
        m_pendingNetwork.reset();
        MakeNetwork(next);
    }
}

void ExplorerWindow::RunNetwork()
{
    // The controls as the network took them (a file's graph sets the nodes).
    PutNetworkSettings(m_network.Settings());
    // The same people well mixed: their reaction curve and thresholds, in
    // whole levels (a node comes in at the first level at or above its
    // entry and leaves at the first at or above its exit).
    MemberTable members;
    const NodeThresholds& thresholds = m_network.Thresholds();
    for (std::size_t node = 0; node < thresholds.entry.size(); ++node) {
        const int in = static_cast<int>((thresholds.entry[node] + 99) / 100);
        const int out = thresholds.exit[node] == NodeThresholds::NeverLeaves ? NeverExits : static_cast<int>((thresholds.exit[node] + 99) / 100);
        // An exit within the entry's whole percent: in at that level only.
        members.Add(in, std::max(out, in + 1));
    }
    const std::string name = m_network.Settings().FamilyText();
    m_model.SetNamedPopulation(name, { members, members });
    m_model.SetNetworkRun(m_network.Run().levels);
    // The run against what the theory expects for random graphs.
    if (const auto& theory = m_network.Theory())
        m_series->SetReference(theory->final, tr("theory's final level: %1 %").arg(theory->final, 0, 'g', 4));
    else
        m_series->SetReference(std::nullopt, {});
    m_shownSteps = 0;
    m_networkView->SetStep(0);
    UpdateNetworkStrip();
    LayOut();
    ShowSource();
    Refresh();
    SetPlaying(true);
    CrowdsChanged();
}

void ExplorerWindow::LayOut()
{
    if (!m_network.Pictured()) {
        m_networkView->SetPlaces(std::nullopt);
        m_laidOutVersion = m_network.GraphVersion();
        return;
    }
    if (m_laidOutVersion == m_network.GraphVersion())
        return;
    m_laidOutVersion = m_network.GraphVersion();
    // A ring, and a small world that is mostly ring, round a circle; a
    // small world with many ties rewired is laid out by its ties, so that a
    // node's neighbours lie near it.
    const Family family = m_network.Settings().family;
    if (!m_network.Settings().file && (family == Family::Ring || (family == Family::SmallWorld && m_network.Settings().rewiring < 0.25))) {
        m_networkView->SetPlaces(graph::CircleLayout(m_network.Graph().Nodes()), true);
        return;
    }
    // A force-directed picture takes a while: on a thread, and only the
    // latest graph's is shown.
    m_networkView->SetPlaces(std::nullopt);
    const int version = m_network.GraphVersion();
    QPointer<ExplorerWindow> window(this);
    QThread* thread = QThread::create([graph = m_network.Graph(), seed = m_network.Settings().seed, version, window] {
        std::vector<graph::Point> places;
        try {
            places = graph::ForceLayout(graph, seed);
        } catch (const std::exception&) {
            places = graph::CircleLayout(graph.Nodes());
        }
        QMetaObject::invokeMethod(
            qApp, [window, version, places = std::move(places)]() mutable {
                if (window && window->m_networkMode && window->m_network.GraphVersion() == version)
                    window->m_networkView->SetPlaces(std::move(places));
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_layouts.erase(std::remove(m_layouts.begin(), m_layouts.end(), nullptr), m_layouts.end());
    m_layouts.emplace_back(thread);
    thread->start();
}

struct ExplorerWindow::StripJob {
    std::atomic<bool> stop { false };
    std::vector<NetworkStripPoint> points;
};

void ExplorerWindow::StopNetworkStrip()
{
    if (!m_stripJob)
        return;
    // Told to stop, and left to end beside the window.
    m_stripJob->stop = true;
    m_stripJob.reset();
}

void ExplorerWindow::UpdateNetworkStrip()
{
    const NetworkSettings& settings = m_network.Settings();
    const auto strip = StripOf(settings, m_crowdCount->value());
    if (!strip) {
        StopNetworkStrip();
        m_stripNetworkKey.clear();
        m_strip->SetEmpty(tr("a file's graph has no number to move"));
        return;
    }
    // The theory's window for random graphs.
    std::optional<std::pair<double, double>> window;
    if (settings.family == Family::Random && settings.exit.kind == Distribution::Kind::Never)
        if (const auto entries = EntryProbabilities(settings.entry))
            window = CascadeWindow(*entries);
    const QString name = strip->moves == NetworkStrip::Moves::Rewiring ? tr("rewired (P)") : tr(NumberOf(settings.family).name);
    // Every number but the moved one: the same strip while only it moves.
    const std::string keyText = strip->ScanText(settings, 0) + " " + std::to_string(strip->repeats);
    const double current = strip->Current(settings);
    if (keyText == m_stripNetworkKey) {
        if (!m_stripJob)
            m_strip->SetNetworkStrip(name, *strip, m_strip->NetworkPoints(), window, current);
        return;
    }
    StopNetworkStrip();
    m_stripNetworkKey = keyText;
    if (strip->values.size() < 2) {
        m_strip->SetEmpty(tr("too few values of %1 for a strip").arg(name));
        return;
    }
    m_strip->SetEmpty(strip->cascades ? tr("counting global cascades over %1 …").arg(name) : tr("running networks over %1 …").arg(name));
    m_strip->setToolTip(tr("Each value's networks are those the companion's scan makes at that value, in any grid; for example:") + QStringLiteral("\n")
        + QString::fromStdString(strip->ScanText(settings, strip->values[strip->values.size() / 2])));
    auto job = std::make_shared<StripJob>();
    m_stripJob = job;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    m_background.Start([this, job, settings, strip = *strip, threads, window, name] {
        for (double value : strip.values) {
            if (job->stop)
                return;
            try {
                auto point = StripPointAt(strip, settings, value, threads, &job->stop);
                if (!point)
                    return;
                job->points.push_back(std::move(*point));
            } catch (const std::exception&) {
                break;  // a value the family cannot take: the strip stops there
            }
        }
        QMetaObject::invokeMethod(
            this, [this, job, strip, window, name] {
                if (job != m_stripJob)
                    return;
                m_stripJob.reset();
                if (!m_networkMode)
                    return;
                if (job->points.size() < 2)
                    m_strip->SetEmpty(tr("too few values of %1 for a strip").arg(name));
                else
                    m_strip->SetNetworkStrip(name, strip, job->points, window, strip.Current(m_network.Settings()));
            },
            Qt::QueuedConnection);
    });
}

QString ExplorerWindow::NetworkSummary() const
{
    const NetworkRun& run = m_network.Run();
    const Adjacency& graph = m_network.Graph();
    // Where the run settles, as the companion says it: the step it enters
    // its fixed point or cycle, and the step that first repeats it.
    const QString outcome = !run.period ? (run.Steps() == 1 ? tr("not settled after 1 step") : tr("not settled after %1 steps").arg(run.Steps()))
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
