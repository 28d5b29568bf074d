// The explorer's file actions: opening a data file off the window's thread,
// saving the population, exporting the charts and the runs, and the file
// dialogs. Every file is written through the one safe writer, so a folder, a
// device, a pipe or a link to one is never replaced.

#include "ExplorerWindowState.h"
#include "graph/GraphFiles.h"

#include "graph/NodeTable.h"
#include "model/Errors.h"
#include "model/MemberFile.h"
#include "platform/core/ErrorText.h"
#include "platform/core/FileOutput.h"

#include <QAbstractFileIconProvider>
#include <QBuffer>
#include <QTabWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <sys/stat.h>

namespace tolvane::explorer {

namespace {

// What a file error means, in the user's language, beside the program's
// own message.
QString Explanation(const std::exception& error)
{
    if (const auto* io = dynamic_cast<const InOutError*>(&error)) {
        switch (io->Number()) {
        case 2:
            return QCoreApplication::translate("ExplorerWindow", "There is no such file.");
        case 3:
            return QCoreApplication::translate("ExplorerWindow", "A folder on the way to the file does not exist.");
        case 4:
            return QCoreApplication::translate("ExplorerWindow", "Too many files are open; close some and try again.");
        case 5:
            return QCoreApplication::translate("ExplorerWindow", "The file may not be read, or it is no regular file.");
        case InOutError::LockedForWriting:
            return QCoreApplication::translate("ExplorerWindow", "Another program has locked the file while it writes to it; try again when it is done.");
        case 106:
            return QCoreApplication::translate("ExplorerWindow", "Something in the file is not a whole number; tolvane-cli check names its line.");
        default:
            return QCoreApplication::translate("ExplorerWindow", "The file could not be read.");
        }
    }
    if (dynamic_cast<const NegativeThresholdError*>(&error))
        return QCoreApplication::translate("ExplorerWindow", "An entry threshold is negative; thresholds are levels 0 to 100.");
    return QCoreApplication::translate("ExplorerWindow", "The file could not be used.");
}

// Why a file was not written, in the explorer's words.
QString WriteProblemText(const QString& path, const OutputError& error)
{
    QString why;
    switch (error.problem) {
    case OutputProblem::Folder:
        why = QCoreApplication::translate("ExplorerWindow", "A folder has that name. Choose a file name.");
        break;
    case OutputProblem::Pipe:
    case OutputProblem::Socket:
    case OutputProblem::Device:
    case OutputProblem::NotRegular:
        why = QCoreApplication::translate("ExplorerWindow", "That name belongs to a pipe, a device or another special file, which is left as it is. Choose the name of an ordinary file.");
        break;
    case OutputProblem::DanglingLink:
        why = QCoreApplication::translate("ExplorerWindow", "That name is a link to a file that does not exist; nothing is written through it. Choose another name.");
        break;
    case OutputProblem::Exists:
    case OutputProblem::NotPng:
        why = QCoreApplication::translate("ExplorerWindow", "A file of that name is there already and was left as it is.");
        break;
    case OutputProblem::Appeared:
        why = QCoreApplication::translate("ExplorerWindow", "Another program made a file of that name while it was written; that file was left as it is.");
        break;
    case OutputProblem::NameTooLong:
        why = QCoreApplication::translate("ExplorerWindow", "The folder's name is too long.");
        break;
    case OutputProblem::CannotLook:
    case OutputProblem::CannotCreate:
        why = QCoreApplication::translate("ExplorerWindow", "The folder cannot be written to, or does not exist.");
        break;
    case OutputProblem::WriteFailed:
    case OutputProblem::CannotMove:
        why = QCoreApplication::translate("ExplorerWindow", "Writing failed (the disk may be full); any earlier file of that name is unchanged.");
        break;
    }
    QString text = QCoreApplication::translate("ExplorerWindow", "Cannot write %1.").arg(path) + QStringLiteral("\n\n") + why;
    if (error.error)
        text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error.error)) + QStringLiteral(")");
    return text;
}

// Icons and types by what the file system says of a name, never by a file's
// contents: sniffing a file's first bytes blocks on a pipe or on
// /proc/kmsg, and would freeze the dialog with the window behind it.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    using QFileIconProvider::icon;

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QCoreApplication::translate("ExplorerWindow", "Folder");
        if (info.isSymLink())
            return QCoreApplication::translate("ExplorerWindow", "Link");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QCoreApplication::translate("ExplorerWindow", "File")
                                : QCoreApplication::translate("ExplorerWindow", "%1 file").arg(suffix);
    }
};

std::string LocalName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The four charts two by two, each `ExportCell` large, as an export shows
// them, with a caption below.
constexpr QSize ExportCell(560, 400);
constexpr int ExportCaptionHeight = 64;
QSize ExportSize()
{
    return QSize(ExportCell.width() * 2, ExportCell.height() * 2 + ExportCaptionHeight);
}

// Thrown from the reader's chunk observer to stop a reading.
struct ReadingCancelled {};

}

// One reading of a data file on a thread of its own.
struct ExplorerWindow::Loading {
    QString path;
    std::atomic<std::int64_t> bytes { 0 };
    std::atomic<bool> cancelled { false };
    std::array<MemberTable, DataSetCount> tables;
    std::exception_ptr error;
    bool wasCancelled = false;
};

void ExplorerWindow::StopOpening()
{
    if (d->loading)
        d->loading->cancelled = true;
}

QFileDialog* ExplorerWindow::MakeFileDialog(const QString& title, const QString& folder, const QString& filter, bool saving)
{
    auto* dialog = new QFileDialog(this, title, folder, filter);
    if (!d->iconProvider)
        d->iconProvider = std::make_unique<NameOnlyIconProvider>();
    dialog->setIconProvider(d->iconProvider.get());
    if (saving) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

QString ExplorerWindow::AskForFile(const QString& title, const QString& suggested, const QString& filter, bool saving)
{
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(title, suggested, filter, saving));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().front();
}

void ExplorerWindow::OpenDataFile(const QString& path)
{
    if (d->loading)
        return;
    // A graph file still being read is superseded.
    CancelGraphReading();
    auto loading = std::make_shared<Loading>();
    loading->path = path;
    d->loading = loading;
    const std::string name = LocalName(path);
    d->loadThread = QThread::create([loading, name] {
        try {
            loading->tables = LoadBothDataSets(name, [&](std::string_view chunk) {
                if (loading->cancelled.load())
                    throw ReadingCancelled {};
                loading->bytes.fetch_add(static_cast<std::int64_t>(chunk.size()));
            });
        } catch (const ReadingCancelled&) {
            loading->wasCancelled = true;
        } catch (...) {
            loading->error = std::current_exception();
        }
    });

    QProgressDialog* progress = ReadingProgress(
        QStringLiteral("readingProgress"), tr("Reading %1…").arg(path), name,
        [loading] { loading->cancelled = true; }, [loading] { return loading->bytes.load(); });
    connect(d->loadThread, &QThread::finished, this, [this, progress] {
        progress->deleteLater();
        d->loadThread->deleteLater();
        d->loadThread = nullptr;
        const std::shared_ptr<Loading> done = std::move(d->loading);
        FinishOpening(*done);
    });
    d->loadThread->start();
}

QProgressDialog* ExplorerWindow::ReadingProgress(const QString& objectName, const QString& label, const std::string& name, std::function<void()> cancel,
    std::function<std::int64_t()> bytes)
{
    // The window stays responsive; a reading that takes a while shows how far
    // it is and can be cancelled. A file of the kernel's, whose size reads as
    // 0, shows a busy bar.
    struct stat status {};
    const std::int64_t size = ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : 0;
    auto* progress = new QProgressDialog(label, tr("Cancel"), 0, size > 0 ? 1000 : 0, this);
    progress->setObjectName(objectName);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    connect(progress, &QProgressDialog::canceled, this, std::move(cancel));
    // Quitting stays at hand while the bar holds the keyboard: the window
    // goes, and the reading is cancelled with it.
    auto* quit = new QShortcut(QKeySequence::Quit, progress);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    auto* poll = new QTimer(progress);
    connect(poll, &QTimer::timeout, progress, [progress, bytes = std::move(bytes), size] {
        progress->setValue(size > 0 ? static_cast<int>(std::min<std::int64_t>(1000, bytes() * 1000 / size)) : 0);
    });
    poll->start(100);
    return progress;
}

void ExplorerWindow::FinishOpening(Loading& loading)
{
    const std::optional<double> run = std::exchange(d->runAfterOpening, std::nullopt);
    if (loading.wasCancelled)
        return;
    if (loading.error) {
        try {
            std::rethrow_exception(loading.error);
        } catch (const std::bad_alloc&) {
            ShowFileError(loading.path, std::runtime_error(OutOfMemoryMessage));
        } catch (const std::exception& error) {
            ShowFileError(loading.path, error);
        }
        return;
    }
    LeaveNetwork();
    d->model.SetFile(loading.path.toStdString(), std::move(loading.tables));
    d->shownSteps = 0;
    RememberRecent(loading.path);
    ShowSource();
    Refresh();
    CrowdsChanged();
    if (loading.path == d->lessonFile)
        LessonFileRead(loading.path);
    else
        LessonLeft();
    if (run)
        StartRunAt(*run);
}

void ExplorerWindow::CancelOpening()
{
    if (!d->loading)
        return;
    d->loading->cancelled = true;
    if (auto* progress = findChild<QProgressDialog*>(QStringLiteral("readingProgress")))
        progress->cancel();
}

void ExplorerWindow::ShowFileError(const QString& path, const std::exception& error)
{
    // The data file reader's own messages are the classic window's, in its
    // language; the explorer says the same in the interface's (with the
    // line where there is one). A graph reader's message names the line
    // and what is wrong with it, and stands first.
    QString text;
    if (dynamic_cast<const InOutError*>(&error) || dynamic_cast<const NegativeThresholdError*>(&error)) {
        text = Explanation(error);
        // The companion's words for a token that is no number: its line and
        // the token itself, quoted as it stands (cut when it is long).
        if (const auto* number = dynamic_cast<const NumberFormatError*>(&error)) {
            QString token = QString::fromStdString(Printable(number->Text()));
            if (token.size() > 40)
                token = token.left(40) + QStringLiteral("…");
            text += QStringLiteral(" ") + tr("(line %1: '%2' is not a whole number)").arg(number->Line()).arg(token);
        } else if (const auto* negative = dynamic_cast<const NegativeThresholdError*>(&error))
            text += QStringLiteral(" ") + tr("(line %1)").arg(negative->Line());
    } else {
        text = QString::fromStdString(ErrorReportText(error.what())) + QStringLiteral("\n") + Explanation(error);
    }
    auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), text + QStringLiteral("\n\n") + path, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("fileError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ExplorerWindow::ShowWriteError(const QString& message)
{
    if (message.isEmpty())
        return;
    auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("writeError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ExplorerWindow::Open()
{
    const QString path = AskForFile(tr("Open a data file or a graph"), ExamplesFolder(),
        tr("Data files and graphs (*.txt *.graphml *.gml *.net *.paj *.edges *.edgelist *.csv *.tsv *.mtx *.gt *.gz *.xz *.zst *.bz2);;Data files (*.txt);;"
           "GraphML (*.graphml);;GML (*.gml);;Pajek (*.net *.paj);;Edge lists (*.edges *.edgelist *.txt *.csv *.tsv);;Matrix Market (*.mtx);;graph-tool (*.gt);;"
           "Compressed graphs (*.gz *.xz *.zst *.bz2);;All files (*)"),
        false);
    if (path.isEmpty())
        return;
    if (IsGraphFile(path))
        OpenGraphFile(path);
    else
        OpenDataFile(path);
}

QString ExplorerWindow::WriteFile(const QString& path, std::string_view bytes)
{
    try {
        // The dialog asked before a file was replaced.
        WriteOutput(LocalName(path), bytes, Replace::Always);
    } catch (const OutputError& error) {
        return WriteProblemText(path, error);
    } catch (const std::bad_alloc&) {
        return tr("Cannot write %1.").arg(path) + QStringLiteral("\n\n") + QString::fromUtf8(OutOfMemoryMessage);
    }
    return {};
}

QString ExplorerWindow::SaveDataFile(const QString& path)
{
    return WriteFile(path, d->model.DataFileText());
}

void ExplorerWindow::SaveAs()
{
    const QString path = AskForFile(tr("Save the population as a data file"), QDir::home().filePath(QStringLiteral("tolvane.txt")), tr("Data files (*.txt)"), true);
    if (path.isEmpty())
        return;
    const QString problem = SaveDataFile(path);
    if (problem.isEmpty())
        RememberRecent(path);
    ShowWriteError(problem);
}

QString ExplorerWindow::ExportCaption() const
{
    // What the charts show, enough to make them again: the population's
    // settings (or its file), then the summary line.
    QString population;
    if (d->networkMode && d->network.Ready()) {
        population = QString::fromStdString(d->network.Settings().CommandText());
    } else if (const auto& file = d->model.OpenedFile()) {
        population = tr("Data file %1, data set %2").arg(QString::fromStdString(*file)).arg(d->model.DataSet());
    } else {
        const DataSetSource& source = d->model.Source(d->model.DataSet());
        population = tr("%1 members, entry %2, exit %3, %4 crowd, seed %5, data set %6")
                         .arg(source.members)
                         .arg(QString::fromStdString(DistributionText(source.entry)), QString::fromStdString(DistributionText(source.exit)),
                             source.crowd == Crowd::Random ? tr("random") : tr("expected"))
                         .arg(source.seed)
                         .arg(d->model.DataSet());
    }
    return population + QStringLiteral("\n") + d->summary->toolTip().section(u'\n', 0, 0);
}

void ExplorerWindow::DrawCharts(QPainter& painter) const
{
    // The lower right chart as shown: the strip or the many crowds.
    const ChartView* lowerRight = d->lowerRight->currentWidget() == d->crowds ? static_cast<const ChartView*>(d->crowds) : d->strip;
    const ChartView* views[] = { d->histogram, d->curve, d->series, lowerRight };
    for (int i = 0; i < 4; ++i) {
        painter.save();
        painter.translate((i % 2) * ExportCell.width(), (i / 2) * ExportCell.height());
        // A network's picture stands where the thresholds' chart does.
        if (i == 0 && d->networkMode && d->network.Pictured())
            d->networkView->Draw(painter, ExportCell, true);
        else
            views[i]->Draw(painter, ExportCell, 1.0);
        painter.restore();
    }
    // The caption under the charts.
    painter.save();
    painter.setPen(QColor(40, 40, 48));
    const QRect caption(8, ExportCell.height() * 2 + 4, ExportCell.width() * 2 - 16, ExportCaptionHeight - 8);
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ExportCaption());
    painter.restore();
}

QImage ExplorerWindow::ChartsImage(qreal scale) const
{
    QImage image(ExportSize() * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCharts(painter);
    return image;
}

QString ExplorerWindow::ExportCharts(const QString& path)
{
    // Drawn in memory, then written as any other file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(ExportSize());
        generator.setViewBox(QRect(QPoint(0, 0), ExportSize()));
        generator.setTitle(tr("Tolvane Explorer charts"));
        QPainter painter;
        if (painter.begin(&generator)) {
            DrawCharts(painter);
            drawn = painter.end();
        }
    } else {
        drawn = ChartsImage(2).save(&buffer, "PNG");
    }
    if (!drawn)
        return tr("Cannot write %1.").arg(path) + QStringLiteral("\n\n") + tr("The picture could not be drawn.");
    if (svg) {
        // The desktop's own family name ("Sans Serif") means nothing to a
        // browser, which then draws a serif face: name faces most systems
        // have, Japanese ones for the Japanese texts, and the generic last.
        static const QRegularExpression family(QStringLiteral("font-family=\"[^\"]*\""));
        bytes = QString::fromUtf8(bytes)
                    .replace(family, QStringLiteral("font-family=\"DejaVu Sans, Verdana, Arial, Helvetica, IPAGothic, 'Noto Sans CJK JP', 'Hiragino Sans', Meiryo, sans-serif\""))
                    .toUtf8();
    }
    return WriteFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void ExplorerWindow::ExportChartsAs()
{
    const QString path = AskForFile(tr("Export the charts"), QDir::home().filePath(QStringLiteral("charts.png")), tr("Pictures (*.png *.svg)"), true);
    if (!path.isEmpty())
        ShowWriteError(ExportCharts(path));
}

QString ExplorerWindow::ExportRun(const QString& path)
{
    if (d->networkMode && d->network.Ready()) {
        // Every node's last state and first step taking part, as the
        // companion's `cascade --nodes` writes them.
        std::vector<std::int32_t> first;
        std::vector<std::uint8_t> last;
        d->network.NodeStates(first, last);
        const auto& file = d->network.Settings().file;
        return WriteFile(path, graph::NodeStatesCsv(first, last, file ? &file->names : nullptr, d->network.Thresholds()));
    }
    std::string text = "run,seed,step,level\n";
    int number = 1;
    for (const auto& run : d->model.Runs()) {
        const std::string front = std::to_string(number) + ',' + (run.seed ? std::to_string(*run.seed) : std::string()) + ',';
        for (std::size_t step = 0; step < run.levels.size(); ++step)
            text += front + std::to_string(step) + ',' + QString::number(run.levels[step], 'g', 17).toStdString() + '\n';
        ++number;
    }
    return WriteFile(path, text);
}

QString ExplorerWindow::ExportGraph(const QString& path)
{
    if (!d->networkMode || !d->network.Ready())
        return tr("Cannot write %1.").arg(path) + QStringLiteral("\n\n") + tr("Only a network has a graph to export: choose a network first.");
    const auto& file = d->network.Settings().file;
    const auto format = path.endsWith(QStringLiteral(".graphml"), Qt::CaseInsensitive) ? graph::GraphText::GraphML : graph::GraphText::EdgeList;
    if (format == graph::GraphText::EdgeList)
        if (const auto problem = graph::EdgeListProblem(file ? &file->names : nullptr))
            return tr("Cannot write %1.").arg(path) + QStringLiteral("\n\n") + QString::fromStdString(*problem);
    return WriteFile(path, graph::WriteGraphText(d->network.Graph(), file ? &file->names : nullptr, d->network.Thresholds(), format));
}

void ExplorerWindow::ExportGraphAs()
{
    const QString path = AskForFile(tr("Export the network's graph"), QDir::home().filePath(QStringLiteral("network.graphml")),
        tr("GraphML or edge lists (*.graphml *.txt *.edges)"), true);
    if (!path.isEmpty())
        ShowWriteError(ExportGraph(path));
}

void ExplorerWindow::ExportRunAs()
{
    const QString path = d->networkMode
        ? AskForFile(tr("Export the nodes' states"), QDir::home().filePath(QStringLiteral("nodes.csv")), tr("CSV files (*.csv)"), true)
        : AskForFile(tr("Export the runs"), QDir::home().filePath(QStringLiteral("runs.csv")), tr("CSV files (*.csv)"), true);
    if (!path.isEmpty())
        ShowWriteError(ExportRun(path));
}

void ExplorerWindow::OpenInClassicWindow()
{
    // Beside the explorer when installed, one folder up in the build tree,
    // or wherever the PATH finds it.
    const QDir here(QCoreApplication::applicationDirPath());
    QString program = QStandardPaths::findExecutable(QStringLiteral("tolvane"));
    for (const QString& candidate : { here.filePath(QStringLiteral("tolvane")), here.filePath(QStringLiteral("../tolvane")) })
        if (QFileInfo(candidate).isExecutable() && !QFileInfo(candidate).isDir())
            program = QDir::cleanPath(candidate);
    if (program.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), tr("Cannot start the classic window (%1).").arg(QStringLiteral("tolvane")));
        return;
    }
    StartClassicWindow(program);
}

QString ExplorerWindow::StartClassicWindow(const QString& program)
{
    // A folder of its own holding the population; the classic window reads
    // tolvane.txt from the folder it starts in.
    QByteArray name = QDir::temp().filePath(QStringLiteral("tolvane-classic-XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(name.data())) {
        QMessageBox::critical(this, windowTitle(), tr("Cannot make a folder for the classic window."));
        return {};
    }
    const QString folder = QString::fromLocal8Bit(name);
    const QString problem = SaveDataFile(QDir(folder).filePath(QStringLiteral("tolvane.txt")));
    if (!problem.isEmpty()) {
        QDir(folder).removeRecursively();
        ShowWriteError(problem);
        return {};
    }
    // A shell waits for the classic window and then removes the copy, so
    // nothing is left behind, whether the explorer is still open or not. The
    // names go in as arguments, never into the command's text.
    const QStringList arguments { QStringLiteral("-c"), QStringLiteral("\"$0\"; status=$?; rm -rf -- \"$1\"; exit $status"), program, folder };
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), arguments, folder)) {
        QDir(folder).removeRecursively();
        QMessageBox::critical(this, windowTitle(), tr("Cannot start the classic window (%1).").arg(program));
        return {};
    }
    return folder;
}

void ExplorerWindow::RememberRecent(const QString& path)
{
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > 8)
        recent.removeLast();
    settings.setValue(QStringLiteral("recentFiles"), recent);
    FillRecentMenu();
}

void ExplorerWindow::FillRecentMenu()
{
    d->recentMenu->clear();
    const QStringList recent = QSettings().value(QStringLiteral("recentFiles")).toStringList();
    for (const QString& path : recent)
        d->recentMenu->addAction(path, this, [this, path] { IsGraphFile(path) ? OpenGraphFile(path) : OpenDataFile(path); });
    d->recentMenu->setEnabled(!recent.isEmpty());
}

}
