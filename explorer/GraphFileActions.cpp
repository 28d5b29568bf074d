// A graph file read beside the window, on a thread of its own, and shown as
// the network's graph.

#include "ExplorerWindowState.h"
#include "NetworkFamilies.h"

#include "graph/Families.h"
#include "graph/GraphFiles.h"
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
    d->graphReading = reading;
    // Read beside the window: a large file takes a while, shows how far it
    // is and can be cancelled. Its nodes become the network's, with the
    // thresholds and seeds shown now.
    const std::string name = QFile::encodeName(path).toStdString();
    d->summary->setText(tr("Reading the graph %1 …").arg(path));
    QProgressDialog* progress = ReadingProgress(
        QStringLiteral("graphReadingProgress"), tr("Reading the graph %1 …").arg(path), name,
        [reading] { reading->cancel = true; }, [reading] { return reading->bytes.load(); });
    reading->progress = progress;
    d->background.Start([this, reading, name, path, kept] {
        auto file = std::make_shared<graph::GraphFile>();
        std::string error;
        bool stopped = false;
        try {
            *file = graph::ReadGraphFile(name, false, { &reading->cancel, &reading->bytes, {} });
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
                if (reading != d->graphReading)
                    return;  // a newer file was chosen meanwhile
                d->graphReading.reset();
                if (stopped) {
                    ShowSummary();
                    return;
                }
                if (!error.empty()) {
                    ShowSummary();
                    ShowFileError(path, std::runtime_error(error));
                    return;
                }
                NetworkSettings settings = kept == GraphSettings::Shown && d->network.Ready() ? d->network.Settings() : NetworkSettings {};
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

void ExplorerWindow::CancelGraphReading()
{
    if (!d->graphReading)
        return;
    d->graphReading->cancel = true;
    if (d->graphReading->progress)
        d->graphReading->progress->deleteLater();
    d->graphReading.reset();
}

}
