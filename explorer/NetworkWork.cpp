// A network made, run and laid out on threads of their own, so that the
// window never waits; each newer job supersedes the one going on.

#include "ExplorerWindowState.h"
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
    if (d->networkJob)
        d->networkJob->stop = true;
    CancelGraphReading();
}

void ExplorerWindow::MakeNetwork(const NetworkSettings& settings)
{
    // Up to this many nodes a graph is made and run within a frame or two.
    constexpr std::int64_t AtOnce = 50'000;
    if (d->networkJob) {
        d->pendingNetwork = settings;
        return;
    }
    if (settings.nodes <= AtOnce) {
        try {
            d->network.Set(settings);
        } catch (const std::exception& failure) {
            // What the settings' checks did not foresee: said, and the
            // network shown before stays.
            d->summary->setText(tr("No network: %1.").arg(QString::fromStdString(failure.what())));
            return;
        }
        RunNetwork();
        return;
    }
    auto job = std::make_shared<NetworkJob>();
    job->model = d->network;  // the graph is kept when only thresholds or seeds move
    d->networkJob = job;
    d->summary->setText(tr("Making a network of %1 nodes …").arg(settings.nodes));
    d->background.Start([this, job, settings] {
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
    if (job != d->networkJob)
        return;
    d->networkJob.reset();
    if (!d->networkMode)
        return;
    if (!job->failed) {
        d->network = std::move(job->model);
        RunNetwork();
    } else {
        d->summary->setText(tr("No network: not enough memory for %1 nodes.").arg(job->model.Settings().nodes));
    }
    if (d->pendingNetwork) {
        const NetworkSettings next = *d->pendingNetwork;
        d->pendingNetwork.reset();
        MakeNetwork(next);
    }
}

void ExplorerWindow::RunNetwork()
{
    // The controls as the network took them (a file's graph sets the nodes).
    PutNetworkSettings(d->network.Settings());
    // The same people well mixed: their reaction curve and thresholds, in
    // whole levels (a node comes in at the first level at or above its
    // entry and leaves at the first at or above its exit).
    MemberTable members;
    const NodeThresholds& thresholds = d->network.Thresholds();
    for (std::size_t node = 0; node < thresholds.entry.size(); ++node) {
        const int in = static_cast<int>((thresholds.entry[node] + 99) / 100);
        const int out = thresholds.exit[node] == NodeThresholds::NeverLeaves ? NeverExits : static_cast<int>((thresholds.exit[node] + 99) / 100);
        // An exit within the entry's whole percent: in at that level only.
        members.Add(in, std::max(out, in + 1));
    }
    const std::string name = d->network.Settings().FamilyText();
    d->model.SetNamedPopulation(name, { members, members });
    d->model.SetNetworkRun(d->network.Run().levels);
    // The run against what the theory expects for random graphs.
    if (const auto& theory = d->network.Theory())
        d->series->SetReference(theory->final, tr("theory's final level: %1 %").arg(theory->final, 0, 'g', 4));
    else
        d->series->SetReference(std::nullopt, {});
    d->shownSteps = 0;
    d->networkView->SetStep(0);
    UpdateNetworkStrip();
    LayOut();
    ShowSource();
    Refresh();
    SetPlaying(true);
    CrowdsChanged();
}

void ExplorerWindow::LayOut()
{
    if (!d->network.Pictured()) {
        d->networkView->SetPlaces(std::nullopt);
        d->laidOutVersion = d->network.GraphVersion();
        return;
    }
    if (d->laidOutVersion == d->network.GraphVersion())
        return;
    d->laidOutVersion = d->network.GraphVersion();
    // A ring, and a small world that is mostly ring, round a circle; a
    // small world with many ties rewired is laid out by its ties, so that a
    // node's neighbours lie near it.
    const Family family = d->network.Settings().family;
    if (!d->network.Settings().file && (family == Family::Ring || (family == Family::SmallWorld && d->network.Settings().rewiring < 0.25))) {
        d->networkView->SetPlaces(graph::CircleLayout(d->network.Graph().Nodes()), true);
        return;
    }
    // A force-directed picture takes a while: on a thread, and only the
    // latest graph's is shown.
    d->networkView->SetPlaces(std::nullopt);
    const int version = d->network.GraphVersion();
    QPointer<ExplorerWindow> window(this);
    QThread* thread = QThread::create([graph = d->network.Graph(), seed = d->network.Settings().seed, version, window] {
        std::vector<graph::Point> places;
        try {
            places = graph::ForceLayout(graph, seed);
        } catch (const std::exception&) {
            places = graph::CircleLayout(graph.Nodes());
        }
        QMetaObject::invokeMethod(
            qApp, [window, version, places = std::move(places)]() mutable {
                if (window && window->d->networkMode && window->d->network.GraphVersion() == version)
                    window->d->networkView->SetPlaces(std::move(places));
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    d->layouts.erase(std::remove(d->layouts.begin(), d->layouts.end(), nullptr), d->layouts.end());
    d->layouts.emplace_back(thread);
    thread->start();
}

}
