// A network made, run and laid out on threads of their own, so that the
// window never waits; each newer job supersedes the one going on.

#include "ExplorerWindow.h"
#include "NetworkFamilies.h"

#include "graph/Families.h"
#include "graph/Layout.h"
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
        QMetaObject::invokeMethod(
            this, [this, job] { FinishNetwork(job); }, Qt::QueuedConnection);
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

}
