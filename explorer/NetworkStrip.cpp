// The strip of a network: the share of global cascades along one number,
// computed on threads of their own.

#include "ExplorerWindowState.h"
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

// Held by both the window and the worker. The worker alone fills the points, and the window reads
// them only after the worker has posted its result; stop is atomic because the window sets it
// while the worker reads it.
struct ExplorerWindow::StripJob {
    std::atomic<bool> stop { false };
    std::vector<NetworkStripPoint> points;
};

// Does not wait for the worker, whose own share keeps the job alive. Letting go here also makes
// any result still on its way fail the comparison with d->stripJob.
void ExplorerWindow::StopNetworkStrip()
{
    if (!d->stripJob)
        return;
    // Told to stop, and left to end beside the window.
    d->stripJob->stop = true;
    d->stripJob.reset();
}

void ExplorerWindow::UpdateNetworkStrip()
{
    const NetworkSettings& settings = d->network.Settings();
    const auto strip = StripOf(settings, d->crowdCount->value());
    if (!strip) {
        StopNetworkStrip();
        // Forgotten so that going back to the earlier family computes its strip afresh instead of
        // matching the old key.
        d->stripNetworkKey.clear();
        d->strip->SetEmpty(tr("a file's graph has no number to move"));
        return;
    }
    // The theory's window for random graphs (whose entries are shares of
    // the neighbours, not counts).
    std::optional<std::pair<double, double>> window;
    if (settings.family == Family::Random && settings.exit.kind == Distribution::Kind::Never && !settings.entryCount)
        if (const auto entries = EntryProbabilities(settings.entry))
            window = CascadeWindow(*entries);
    const QString name = strip->moves == NetworkStrip::Moves::Rewiring ? tr("rewired (P)") : tr(NumberOf(settings.family).name);
    // Every number but the moved one: the same strip while only it moves.
    const std::string keyText = strip->ScanText(settings, 0) + " " + std::to_string(strip->repeats);
    const double current = strip->Current(settings);
    if (keyText == d->stripNetworkKey) {
        // A finished strip is only shown again with its marker moved. One still running is left
        // alone, as it reads the current number when it delivers.
        if (!d->stripJob)
            d->strip->SetNetworkStrip(name, *strip, d->strip->NetworkPoints(), window, current);
        return;
    }
    StopNetworkStrip();
    d->stripNetworkKey = keyText;
    if (strip->values.size() < 2) {
        d->strip->SetEmpty(tr("too few values of %1 for a strip").arg(name));
        return;
    }
    d->strip->SetEmpty(strip->cascades ? tr("counting global cascades over %1 …").arg(name) : tr("running networks over %1 …").arg(name));
    d->strip->setToolTip(tr("Each value's networks are those the companion's scan makes at that value, in any grid; for example:") + QStringLiteral("\n")
        + QString::fromStdString(strip->ScanText(settings, strip->values[strip->values.size() / 2])));
    auto job = std::make_shared<StripJob>();
    d->stripJob = job;
    // hardware_concurrency may return 0 when the count is unknown, hence at least one.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Settings and strip are copied, since the window may change its own while the worker runs.
    d->background.Start([this, job, settings, strip = *strip, threads, window, name] {
        for (double value : strip.values) {
            if (job->stop)
                return;
            try {
                auto point = StripPointAt(strip, settings, value, threads, &job->stop);
                // No point ends the job without posting anything, unlike a value that throws: that
                // keeps the points before it.
                if (!point)
                    return;
                job->points.push_back(std::move(*point));
            } catch (const std::exception&) {
                break;  // a value the family cannot take: the strip stops there
            }
        }
        // Widgets may be touched only on the window's thread, so the result is queued to it.
        QMetaObject::invokeMethod(
            this, [this, job, strip, window, name] {
                // A newer job may have started, or this one been stopped, after the result was
                // queued; its points would then belong to other settings.
                if (job != d->stripJob)
                    return;
                // Cleared before the mode is checked, or a finished job would still pass for a
                // running one.
                d->stripJob.reset();
                if (!d->networkMode)
                    return;
                // If the fourth value threw, three points remain and are drawn; a single one makes
                // no curve.
                if (job->points.size() < 2)
                    d->strip->SetEmpty(tr("too few values of %1 for a strip").arg(name));
                else
                    d->strip->SetNetworkStrip(name, strip, job->points, window, strip.Current(d->network.Settings()));
            },
            Qt::QueuedConnection);
    });
}

}
