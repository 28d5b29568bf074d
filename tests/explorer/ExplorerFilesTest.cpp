// The explorer's files: every writer keeps the companion's output rules
// (nothing but a regular file is ever replaced), a data file is read once,
// off the window's thread and can be cancelled, and the file dialogs never
// read a file to choose its icon.

#include "explorer/Background.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/ChartViews.h"
#include "explorer/Lessons.h"
#include "explorer/NetworkView.h"
#include "explorer/NumberControl.h"

#include "model/MemberFile.h"
#include "model/ReactionCurve.h"
#include "model/Theory.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tolvane;
using namespace tolvane::explorer;
namespace fs = std::filesystem;

namespace {

QString Name(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

bool TemporaryFilesIn(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".tolvane-"))
            return true;
    return false;
}

using Writer = std::function<QString(ExplorerWindow&, const QString&)>;

// What a writer must have written at a path it was allowed to write.
using Written = std::function<bool(const fs::path&)>;

std::string Head(const fs::path& path, std::size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// The companion's arguments in a command the explorer names, and more.
std::vector<std::string> CompanionArguments(const std::string& command, const std::vector<std::string>& more)
{
    std::vector<std::string> arguments;
    std::istringstream words(command);
    for (std::string word; words >> word;)
        arguments.push_back(word);
    arguments.erase(arguments.begin());  // the program's name
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}

class ExplorerFilesTest : public QObject {
    Q_OBJECT
private slots:
    void writersReplaceOnlyRegularFiles_data();
    void writersReplaceOnlyRegularFiles();
    void aFileIsReadOnceAndBothDataSetsAgree();
    void aLongReadingKeepsTheWindowResponsiveAndCanBeCancelled();
    void aBadFileLeavesThePopulationAsItWas();
    void theDialogNeverOpensAFileForItsIcon();
    void theClassicWindowsCopyGoesWhenItEnds();
    void aNetworksExportsAreTheCompanions();
    void aNetworksStripIsTheCompanionsScan_data();
    void aNetworksStripIsTheCompanionsScan();
    void aLessonsNetworkCanBeClickedAt800x600_data();
    void aLessonsNetworkCanBeClickedAt800x600();
    void everyLessonWalkedAsAClassWould_data();
    void everyLessonWalkedAsAClassWould();
    void aLargeNetworkIsMadeBesideTheWindow();
    void aGraphFileBecomesTheNetwork();
    void theLastGraphFileChosenWins();
    void whatIsNoGraphFileIsRefusedAtOnce();
    void stoppedWorkIsNeverWaitedFor();
    void anEdgeListIsKnownByWhatItHolds();
    void aFilesGraphHasTheTheoryOfItsOwnDegrees();
};

void ExplorerFilesTest::writersReplaceOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("writer");
    const QStringList targets { "new file", "existing file", "link to a file", "pipe", "device", "link to a device", "dangling link", "folder" };
    for (const char* writer : { "save", "png", "svg", "runs" })
        for (const QString& target : targets)
            QTest::newRow(qPrintable(QString(writer) + ": " + target)) << target << QString(writer);
}

void ExplorerFilesTest::writersReplaceOnlyRegularFiles()
{
    QFETCH(QString, target);
    QFETCH(QString, writer);
    const std::map<QString, std::pair<Writer, Written>> writers {
        { "save", { [](ExplorerWindow& w, const QString& p) { return w.SaveDataFile(p); }, [](const fs::path& p) { return !fs::is_empty(p) && Head(p, 2).find_first_not_of("0123456789 ") == std::string::npos; } } },
        { "png", { [](ExplorerWindow& w, const QString& p) { return w.ExportCharts(p); }, [](const fs::path& p) { return Head(p, 8) == "\x89PNG\r\n\x1a\n"; } } },
        { "svg", { [](ExplorerWindow& w, const QString& p) { return w.ExportCharts(p); }, [](const fs::path& p) {
                       // Faces a browser knows, never only the desktop's "Sans Serif".
                       const std::string head = Head(p, 1 << 20);
                       return head.find("<svg") != std::string::npos && head.find("font-family=\"DejaVu Sans,") != std::string::npos
                           && head.find("sans-serif\"") != std::string::npos && head.find("font-family=\"Sans Serif\"") == std::string::npos; } } },
        { "runs", { [](ExplorerWindow& w, const QString& p) { return w.ExportRun(p); }, [](const fs::path& p) { return Head(p, 20) == "run,seed,step,level\n"; } } },
    };
    const auto& [write, written] = writers.at(writer);
    const std::string extension = writer == "save" ? ".txt" : writer == "runs" ? ".csv"
                                                                               : "." + writer.toStdString();

    test::TempDir dir;
    const fs::path path = dir.Path() / ("out" + extension);
    const fs::path other = dir.Path() / ("other" + extension);
    bool allowed = false;
    QString refusal;  // a part of the message
    if (target == "new file") {
        allowed = true;
    } else if (target == "existing file") {
        dir.Write(path.filename().string(), "old\n");
        allowed = true;
    } else if (target == "link to a file") {
        dir.Write(other.filename().string(), "old\n");
        fs::create_symlink(other.filename(), path);
        allowed = true;
    } else if (target == "pipe") {
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
        refusal = "pipe";
    } else if (target == "device") {
        if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("cannot make a device node here (needs root and a folder that allows devices)");
        refusal = "device";
    } else if (target == "link to a device") {
        fs::create_symlink("/dev/null", path);
        refusal = "device";
    } else if (target == "dangling link") {
        fs::create_symlink(other.filename(), path);
        refusal = "does not exist";
    } else if (target == "folder") {
        fs::create_directory(path);
        refusal = "folder";
    }
    struct stat before {};
    ::lstat(path.c_str(), &before);
    struct stat devNull {};
    QCOMPARE(::stat("/dev/null", &devNull), 0);

    ExplorerWindow window;
    window.StartRunAt(3);
    const QString problem = write(window, Name(path));

    if (allowed) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(written(path));
        if (target == "link to a file") {
            QVERIFY(fs::is_symlink(path));
            QVERIFY(written(other));
        }
    } else {
        QVERIFY(problem.contains(Name(path)));
        QVERIFY2(problem.contains(refusal), qPrintable(problem));
        // What was there is untouched.
        struct stat after {};
        QCOMPARE(::lstat(path.c_str(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(!fs::exists(other));
        struct stat devNullAfter {};
        QCOMPARE(::stat("/dev/null", &devNullAfter), 0);
        QVERIFY(S_ISCHR(devNullAfter.st_mode));
        QCOMPARE(devNullAfter.st_ino, devNull.st_ino);
    }
    QVERIFY(!TemporaryFilesIn(dir.Path()));
}

void ExplorerFilesTest::aFileIsReadOnceAndBothDataSetsAgree()
{
    test::TempDir dir;
    std::string text;
    for (int i = 0; i < 100'000; ++i)
        text += std::to_string(i % 101) + ' ' + std::to_string(i % 97 + 5) + ' ' + std::to_string((i * 7) % 103) + ' ' + std::to_string(i % 60) + '\n';
    const fs::path path = dir.Write("tolvane.txt", text);
    std::size_t seen = 0;
    const auto both = LoadBothDataSets(path, [&](std::string_view chunk) { seen += chunk.size(); });
    QCOMPARE(seen, text.size());
    for (int set = 0; set < DataSetCount; ++set) {
        const MemberTable alone = LoadMembersFrom(path, set);
        QCOMPARE(both[static_cast<std::size_t>(set)].MemberCount(), alone.MemberCount());
        QCOMPARE(both[static_cast<std::size_t>(set)].RowCount, alone.RowCount);
        Curve fromBoth {}, fromAlone {};
        BuildReactionCurve(both[static_cast<std::size_t>(set)], fromBoth);
        BuildReactionCurve(alone, fromAlone);
        QCOMPARE(fromBoth, fromAlone);
    }
}

void ExplorerFilesTest::aLongReadingKeepsTheWindowResponsiveAndCanBeCancelled()
{
    // A sparse file of 20 GB takes far longer to read than this test waits.
    test::TempDir dir;
    const fs::path path = dir.Path() / "huge.txt";
    {
        std::ofstream(path) << "1 2 3 4\n";
    }
    fs::resize_file(path, 20ull << 30);
    ExplorerWindow window;
    const Curve before = window.Model().CurveNow();
    window.OpenDataFile(Name(path));
    QVERIFY(window.Opening());
    // The window's event loop goes on while the file is read.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 5000);
    QVERIFY(window.Opening());
    window.CancelOpening();
    QTRY_VERIFY_WITH_TIMEOUT(!window.Opening(), 5000);
    QVERIFY(!window.Model().OpenedFile());
    QCOMPARE(window.Model().CurveNow(), before);
}

void ExplorerFilesTest::aBadFileLeavesThePopulationAsItWas()
{
    test::TempDir dir;
    const fs::path good = dir.Write("good.txt", "10 999 20 60\n30 999 40 50\n");
    const fs::path bad = dir.Write("bad.txt", "10 999 20 60\n-3 999 40 50\n");
    ExplorerWindow window;
    window.OpenDataFile(Name(good));
    QTRY_VERIFY(!window.Opening());
    QCOMPARE(window.Model().OpenedFile().value_or(""), good.string());
    // The plan's numbers are not shown for a file's population (once they
    // stayed, disabled and stale).
    QVERIFY(!window.findChild<NumberControl*>(QStringLiteral("members"))->isVisibleTo(&window));
    const Curve opened = window.Model().CurveNow();
    window.OpenDataFile(Name(bad));
    QTRY_VERIFY(!window.Opening());
    QCOMPARE(window.Model().OpenedFile().value_or(""), good.string());
    QCOMPARE(window.Model().CurveNow(), opened);
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("fileError"));
    QVERIFY(box);
    // One message, in the interface's language (English here): no line of
    // the classic window's Japanese before it.
    for (const QChar c : box->text())
        QVERIFY2(c.unicode() < 0x3000, qPrintable(box->text()));
    QVERIFY(box->text().contains(QStringLiteral("line")));
    box->close();
    // A token that is no number is quoted as the companion quotes it.
    window.OpenDataFile(Name(dir.Write("word.txt", "10 999 20 60\n30 abc 40 50\n")));
    QTRY_VERIFY(!window.Opening());
    QCOMPARE(window.Model().OpenedFile().value_or(""), good.string());
    box = window.findChild<QMessageBox*>(QStringLiteral("fileError"));
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("line 2: 'abc' is not a whole number")), qPrintable(box->text()));
    box->close();
}

void ExplorerFilesTest::theDialogNeverOpensAFileForItsIcon()
{
    // A file whose first bytes say PNG under a name that says text: a type
    // taken from the contents would be a picture's. Reading a file of the
    // kernel's, such as /proc/kmsg, can block for ever.
    test::TempDir dir;
    const fs::path picture = dir.Write("picture.txt", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'));
    const fs::path pipe = dir.Path() / "pipe.txt";
    QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
    ExplorerWindow window;
    std::unique_ptr<QFileDialog> dialog(window.MakeFileDialog("Open", Name(dir.Path()), "All files (*)", false));
    const QAbstractFileIconProvider* provider = dialog->iconProvider();
    QVERIFY(provider);
    QCOMPARE(provider->type(QFileInfo(Name(picture))), QStringLiteral("txt file"));
    QCOMPARE(provider->type(QFileInfo(Name(pipe))), QStringLiteral("txt file"));
    QCOMPARE(provider->type(QFileInfo(Name(dir.Path()))), QStringLiteral("Folder"));
    QVERIFY(!provider->icon(QFileInfo(Name(picture))).isNull());
    // Shown, the dialog lists the folder, pipe included, and stays responsive.
    dialog->show();
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 25, 5000);
    dialog->setDirectory(QStringLiteral("/proc"));
    const int atProc = ticks;
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= atProc + 25, 5000);
    dialog->close();
}

void ExplorerFilesTest::theClassicWindowsCopyGoesWhenItEnds()
{
    // A stand-in for the classic window that shows what it was given and
    // ends; once its folder stayed behind in the temporary folder.
    test::TempDir dir;
    const fs::path program = dir.Write("classic", "#!/bin/sh\ncp tolvane.txt \"$(dirname \"$0\")/seen.txt\"\nsleep 0.3\n");
    fs::permissions(program, fs::perms::owner_all);
    ExplorerWindow window;
    const QString folder = window.StartClassicWindow(Name(program));
    QVERIFY(!folder.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir.Path() / "seen.txt"), 5000);
    QVERIFY(test::ReadFile(dir.Path() / "seen.txt") == window.Model().DataFileText());
    QTRY_VERIFY_WITH_TIMEOUT(!fs::exists(folder.toStdString()), 5000);
}

void ExplorerFilesTest::aNetworksExportsAreTheCompanions()
{
    // The nodes' states the explorer exports are byte for byte what the
    // companion writes for the command its summary names, and the exported
    // charts hold the network's picture with the nodes that took part.
    test::TempDir dir;
    ExplorerWindow window;
    NetworkSettings settings;
    settings.seed = 5;
    window.ShowNetwork(settings);
    QVERIFY(window.NetworkShown());
    QTRY_VERIFY_WITH_TIMEOUT(window.NetworkPicture().HasPlaces(), 60000);
    QCOMPARE(window.ExportRun(Name(dir.Path() / "explorer.csv")), QString());
    const test::Outcome run = test::RunProgram(dir.Path(), TOLVANE_CLI, CompanionArguments(settings.CommandText(), { "--nodes", "companion.csv" }));
    QCOMPARE(run.status, 0);
    QCOMPARE(test::ReadFile(dir.Path() / "explorer.csv"), test::ReadFile(dir.Path() / "companion.csv"));

    // The picture at the run's last step.
    window.SetPlaying(false);
    for (int step = 0; step < 100; ++step)
        window.StepForward();
    QCOMPARE(window.ExportCharts(Name(dir.Path() / "charts.png")), QString());
    const QImage charts(Name(dir.Path() / "charts.png"));
    QVERIFY(!charts.isNull());
    int takingPart = 0;
    for (int y = 0; y < charts.height() / 2; ++y)
        for (int x = 0; x < charts.width() / 2; ++x)
            takingPart += QColor(charts.pixel(x, y)) == NetworkView::TakingPartColour();
    QVERIFY2(takingPart > 200, qPrintable(QString::number(takingPart)));
}

void ExplorerFilesTest::aNetworksStripIsTheCompanionsScan_data()
{
    // Lessons' networks: the strip moves the number the lesson talks about
    // and counts what means something for the population.
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<bool>("cascades");
    QTest::newRow("random graph: global cascades over Z") << "cascade-window" << 0 << "Z" << true;
    QTest::newRow("small world: over the share rewired") << "clustering" << 1 << "P" << true;
    QTest::newRow("half start in, with exits: where runs end") << "network-exits" << 0 << "R" << false;
}

void ExplorerFilesTest::aNetworksStripIsTheCompanionsScan()
{
    QFETCH(QString, lesson);
    QFETCH(int, view);
    QFETCH(QString, moved);
    QFETCH(bool, cascades);
    const auto& lessons = Lessons();
    const auto found = std::find_if(lessons.begin(), lessons.end(), [&](const Lesson& l) { return l.key == lesson; });
    QVERIFY(found != lessons.end());
    ExplorerWindow window;
    window.ShowLesson(static_cast<int>(found - lessons.begin()), view);
    const NetworkSettings settings = window.Network().Settings();
    QVERIFY(StripOf(settings, 100));
    QTRY_VERIFY_WITH_TIMEOUT(window.Strip().NetworkPoints().size() == StripOf(settings, 100)->values.size(), 120000);
    const auto strip = StripOf(settings, window.Strip().NetworksAValue());
    QCOMPARE(window.Strip().CountsCascades(), cascades);
    // The strip's axis names the moved number, and its title how many
    // networks each value holds.
    QCOMPARE(window.Strip().NetworksAValue(), strip->repeats);
    const QString text = QString::fromStdString(strip->ScanText(settings, strip->values[2]));
    QVERIFY2(text.contains(" --vary " + moved + "="), qPrintable(text));
    // Each value is the companion's scan of that value alone: the command
    // the strip's tooltip gives, run as it stands.
    test::TempDir dir;
    for (std::size_t index : { std::size_t { 2 }, strip->values.size() - 1 }) {
        QStringList words = QString::fromStdString(strip->ScanText(settings, strip->values[index])).split(' ');
        words.removeFirst();
        std::vector<std::string> arguments;
        for (const QString& word : words)
            arguments.push_back(word.toStdString());
        for (const char* more : { "--format", "csv", "--no-header" })
            arguments.emplace_back(more);
        const test::Outcome scan = test::RunProgram(dir.Path(), TOLVANE_CLI, arguments);
        QCOMPARE(scan.status, 0);
        // value,crowds,mean,min,q25,median,q75,max,share_above_half,share_global
        const QStringList fields = QString::fromStdString(test::Lines(scan.out).at(0)).split(',');
        const NetworkStripPoint& point = window.Strip().NetworkPoints()[index];
        QCOMPARE(fields[1].toInt(), strip->repeats);
        // Where the runs may swing the strip shows where they end, and the
        // scan leaves the share of global cascades empty.
        if (cascades)
            QCOMPARE(point.shareGlobal, fields[9].toDouble());
        else
            QCOMPARE(fields[9], QStringLiteral("-"));
        QCOMPARE(point.row.median, fields[5].toDouble());
    }
    if (lesson == "cascade-window") {
        // The lesson's share, the strip's at Z = 3 and "Many networks" are
        // one number on the same networks.
        QCOMPARE(strip->repeats, 100);
        const auto at3 = std::find_if(window.Strip().NetworkPoints().begin(), window.Strip().NetworkPoints().end(), [](const auto& p) { return p.value == 3; });
        QVERIFY(at3 != window.Strip().NetworkPoints().end());
        QCOMPARE(at3->shareGlobal, ShareGlobal(settings, 100));
        window.DrawManyCrowds();
        QTRY_VERIFY_WITH_TIMEOUT(window.Crowds().ShareGlobal().has_value(), 60000);
        QCOMPARE(window.Crowds().Crowds()->crowds, 100);
        QCOMPARE(*window.Crowds().ShareGlobal(), at3->shareGlobal);
        const QString lessonText = window.findChild<QTextBrowser*>(QStringLiteral("lessonText"))->toPlainText();
        const QString share = QString::number(100 * at3->shareGlobal, 'f', 1);
        QVERIFY2(lessonText.contains("100 such networks") && lessonText.contains("that is " + share + " %"), qPrintable(lessonText));
    }
}

void ExplorerFilesTest::aLessonsNetworkCanBeClickedAt800x600_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("clustered ring of 400") << 0;
    QTest::newRow("the same ring rewired") << 1;
}

void ExplorerFilesTest::aLessonsNetworkCanBeClickedAt800x600()
{
    // "Click two neighbours of a seed": on a small screen the picture shows
    // the seed and at least two of its neighbours, each drawn large enough
    // to hit and hit where it is drawn; the pointer over the seed names it,
    // and a click makes a neighbour a seed.
    QFETCH(int, view);
    const auto& lessons = Lessons();
    const auto found = std::find_if(lessons.begin(), lessons.end(), [](const Lesson& l) { return l.key == "clustering"; });
    QVERIFY(found != lessons.end());
    ExplorerWindow window;
    window.resize(780, 540);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ShowLesson(static_cast<int>(found - lessons.begin()), view);
    const NetworkView& picture = window.NetworkPicture();
    QTRY_VERIFY_WITH_TIMEOUT(picture.HasPlaces(), 30000);
    QVERIFY(picture.NodeRadius() >= NetworkView::ClickableRadius);
    const Adjacency& graph = window.Network().Graph();
    const std::uint32_t seed = window.Network().Held().front();
    const QRectF inside = QRectF(picture.rect()).adjusted(picture.NodeRadius(), picture.NodeRadius(), -picture.NodeRadius(), -picture.NodeRadius());
    QVERIFY(inside.contains(picture.PlaceOf(seed)));
    std::vector<std::uint32_t> reachable;
    for (std::uint64_t i = graph.offsets[seed]; i < graph.offsets[seed + 1]; ++i) {
        const std::uint32_t neighbour = graph.seenBy[i];
        const auto held = window.Network().Held();
        if (inside.contains(picture.PlaceOf(neighbour)) && picture.NodeAt(picture.PlaceOf(neighbour)) == neighbour
            && std::find(held.begin(), held.end(), neighbour) == held.end())
            reachable.push_back(neighbour);
    }
    QVERIFY2(reachable.size() >= 2, qPrintable(QString::number(reachable.size())));
    auto* target = const_cast<NetworkView*>(&picture);
    QCOMPARE(picture.NodeAt(picture.PlaceOf(seed)), std::optional<std::uint32_t>(seed));
    QTest::mouseMove(target, QPoint(1, 1));
    QTest::mouseMove(target, picture.PlaceOf(seed).toPoint());
    QTRY_COMPARE(picture.Hovered(), std::optional<std::uint32_t>(seed));
    const std::uint32_t chosen = reachable.front();
    QTest::mouseClick(target, Qt::LeftButton, {}, picture.PlaceOf(chosen).toPoint());
    const auto held = window.Network().Held();
    QVERIFY(std::find(held.begin(), held.end(), chosen) != held.end());
}

void ExplorerFilesTest::everyLessonWalkedAsAClassWould_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(780, 540);
    QTest::newRow("1024x768") << QSize(1000, 700);
}

namespace {

QString Whole(double level)
{
    return QString::number(level, 'f', level == std::floor(level) ? 0 : 2);
}

// Every number of a lesson text's "What you see:" part.
std::vector<double> NumbersIn(const QString& text)
{
    std::vector<double> numbers;
    const QRegularExpression number(QStringLiteral("(\\d+(?:\\.\\d+)?)"));
    for (auto match = number.globalMatch(text); match.hasNext();)
        numbers.push_back(match.next().captured(1).toDouble());
    return numbers;
}

}

void ExplorerFilesTest::everyLessonWalkedAsAClassWould()
{
    // Every view of every lesson, opened in a window the size of a small
    // projector: each number its text states is the one the screen shows
    // (the run drawn, the network's run, the crowds' histogram, the strip),
    // the summary is never cut, and the instructions a test can follow
    // lead where the text says.
    QFETCH(QSize, size);
    ExplorerWindow window;
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto* text = window.findChild<QTextBrowser*>(QStringLiteral("lessonText"));
    const auto* summary = window.findChild<QLabel*>(QStringLiteral("summary"));
    QVERIFY(text && summary);
    const auto& lessons = Lessons();
    for (std::size_t index = 0; index < lessons.size(); ++index) {
        const Lesson& lesson = lessons[index];
        for (std::size_t view = 0; view < lesson.steps.size(); ++view) {
            const QString where = lesson.key + QStringLiteral(" view %1").arg(view);
            window.ShowLesson(static_cast<int>(index), static_cast<int>(view));
            QTRY_VERIFY_WITH_TIMEOUT(!window.Opening(), 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(text->toPlainText().contains(QStringLiteral("What you see:")), qPrintable(where), 20000);
            const QString see = text->toPlainText().section(QStringLiteral("What you see:"), 1).section(QStringLiteral("Try:"), 0, 0);
            // The summary holds every number: wrapped, never cut.
            QTRY_VERIFY2(summary->heightForWidth(summary->width()) <= summary->height() + 1, qPrintable(where + ": " + summary->text()));
            const auto& runs = window.Model().Runs();
            const auto states = [&](const QString& phrase) { QVERIFY2(see.contains(phrase), qPrintable(where + ": no \"" + phrase + "\" in: " + see)); };
            const QString key = lesson.key;
            if (key == "riot" || key == "spread" || key == "example-stops" || key == "example-climbs" || key == "example-tv") {
                QVERIFY(!runs.empty());
                const double final = runs.back().levels.back();
                if (key == "riot" && view == 0)
                    states(QStringLiteral("ends at %1 % after %2 steps").arg(Whole(final)).arg(runs.back().levels.size() - 1));
                else if (key == "riot")
                    states(QStringLiteral("stops at %1 %").arg(Whole(final)));
                else if (key == "spread")
                    states(QStringLiteral("settles at %1 %").arg(Whole(final)));
                else
                    states(QStringLiteral("ends at %1").arg(Whole(final)));
            } else if (key == "city") {
                QTRY_VERIFY_WITH_TIMEOUT(window.Crowds().Crowds().has_value(), 60000);
                const RandomRow& row = *window.Crowds().Crowds();
                states(QStringLiteral("Of %1 crowds, %2 % never start").arg(row.crowds).arg(100.0 * row.histogram[0] / row.crowds, 0, 'f', 1));
                states(QStringLiteral("half end at %1 %").arg(Whole(row.median)));
                states(QStringLiteral("%1 % end above half").arg(100 * row.shareAboveHalf, 0, 'f', 1));
            } else if (key == "cycle" || key == "tent") {
                QVERIFY(!runs.empty());
                // The levels named in the cycle are the ones the run drawn
                // goes round at its end.
                const auto& levels = runs.front().levels;
                const auto numbers = NumbersIn(see.section(key == "cycle" ? QStringLiteral("goes round") : QStringLiteral("cycle of"), 1));
                if (key == "cycle") {
                    const std::size_t period = static_cast<std::size_t>(numbers.back());
                    QCOMPARE(numbers.size() - 1, period);
                    for (std::size_t i = 0; i < period; ++i)
                        QVERIFY2(std::find(levels.end() - static_cast<std::ptrdiff_t>(period), levels.end(), numbers[i]) != levels.end(), qPrintable(where));
                } else {
                    QVERIFY(runs.size() >= 2);
                    int parting = -1;
                    for (std::size_t i = 0; i < std::min(runs[0].levels.size(), runs[1].levels.size()) && parting < 0; ++i)
                        if (std::abs(runs[0].levels[i] - runs[1].levels[i]) > 10)
                            parting = static_cast<int>(i);
                    states(QStringLiteral("apart after %1 steps").arg(parting));
                }
            } else {
                // A network: the run on the screen is the network's.
                QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready(), 20000);
                const NetworkRun& run = window.Network().Run();
                QVERIFY2(summary->text().contains(QStringLiteral("Final %1 %").arg(run.Final(), 0, 'g', 4)), qPrintable(where + ": " + summary->text()));
                if (key == "cascade-window")
                    states(QStringLiteral("This time the run ends at %1 %").arg(Whole(run.Final())));
                else if (key == "clustering" && view == 0)
                    states(QStringLiteral("on the ring the run reaches %1 % in %2 steps").arg(Whole(run.Final())).arg(run.Steps()));
                else if (key == "clustering")
                    states(QStringLiteral("the same two reach %1 %").arg(Whole(run.Final())));
                else if (key == "network-exits" && view == 0) {
                    const auto [low, high] = std::minmax_element(run.levels.begin() + 1, run.levels.end());
                    states(QStringLiteral("swings between %1 % and %2 %").arg(Whole(*low), Whole(*high)));
                } else if (key == "karate") {
                    // The file's club, the instructor seeded, as the text says.
                    QCOMPARE(window.Network().Graph().Nodes(), 34u);
                    states(QStringLiteral("The instructor alone brings %1 % of the club, and the run stands still after %2 steps").arg(Whole(run.Final())).arg(run.Steps()));
                } else if (key == "network-exits" && run.period == 1) {
                    states(QStringLiteral("settles at %1 % after %2 steps").arg(Whole(run.Final())).arg(run.Steps()));
                }
                if (key == "cascade-window") {
                    // The share the text gives for this view is the strip's at
                    // the view's mean degree.
                    QTRY_VERIFY_WITH_TIMEOUT(!window.Strip().NetworkPoints().empty(), 120000);
                    const double z = window.Network().Settings().number;
                    for (const NetworkStripPoint& point : window.Strip().NetworkPoints())
                        if (point.value == z)
                            states(QStringLiteral("%1 % of the runs spread beyond the seed").arg(100 * point.shareGlobal, 0, 'f', 1));
                }
            }
            // The instructions a class follows, where they lead.
            if (key == "riot" && view == 1) {
                // "Click in the reaction curve above 2 %": the riot comes back.
                window.StartRunAt(3);
                QCOMPARE(window.Model().Runs().back().levels.back(), 100.0);
            } else if (key == "example-climbs") {
                // "Click at 0 % in the curve": the run climbs to everyone, one
                // level a step, the steps the question asks for shown.
                window.StartRunAt(0);
                const auto& climbed = window.Model().Runs().back().levels;
                QCOMPARE(climbed.back(), 100.0);
                QCOMPARE(climbed.size(), std::size_t { 101 });
            } else if (key == "example-stops") {
                window.StartRunAt(3);
                QCOMPARE(window.Model().Runs().back().levels.back(), 100.0);
            }
        }
    }
}

void ExplorerFilesTest::aLargeNetworkIsMadeBesideTheWindow()
{
    // 200,000 nodes are made on a thread: the call returns before the graph
    // is there, the window keeps answering, and the network then shows.
    ExplorerWindow window;
    NetworkSettings settings;
    settings.nodes = 200'000;
    window.ShowNetwork(settings);
    QVERIFY(!window.Network().Ready() || window.Network().Settings().nodes != 200'000);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready() && window.Network().Settings().nodes == 200'000, 120000);
    QVERIFY(ticks > 0);
    QVERIFY(!window.Network().Pictured());
    QVERIFY(window.Network().Run().Final() > 50);
}

void ExplorerFilesTest::aGraphFileBecomesTheNetwork()
{
    // A ring of 30 named people as an edge list: opened, it is the network,
    // and its nodes' export is the companion's for the same file; a file
    // that is no graph is refused with the reader's line and changes nothing.
    test::TempDir dir;
    std::string ring;
    for (int i = 0; i < 30; ++i)
        ring += "p" + std::to_string(i) + " p" + std::to_string((i + 1) % 30) + "\n";
    const fs::path path = dir.Write("ring.edges", ring);
    dir.Write("bad.edges", "a b\nc\n");
    ExplorerWindow window;
    NetworkSettings settings;
    settings.entry.first = 40;
    window.ShowNetwork(settings);
    window.OpenGraphFile(Name(path));
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Settings().file != nullptr, 60000);
    QCOMPARE(window.Network().Graph().Nodes(), 30u);
    QCOMPARE(window.ExportRun(Name(dir.Path() / "explorer.csv")), QString());
    const test::Outcome run = test::RunProgram(dir.Path(), TOLVANE_CLI, CompanionArguments(window.Network().Settings().CommandText(), { "--nodes", "companion.csv" }));
    QCOMPARE(run.status, 0);
    QCOMPARE(test::ReadFile(dir.Path() / "explorer.csv"), test::ReadFile(dir.Path() / "companion.csv"));
    QVERIFY(test::ReadFile(dir.Path() / "explorer.csv").find(",p0,") != std::string::npos);

    window.OpenGraphFile(Name(dir.Path() / "bad.edges"));
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QMessageBox*>(QStringLiteral("fileError")) != nullptr, 60000);
    QVERIFY(window.findChild<QMessageBox*>(QStringLiteral("fileError"))->text().contains(QStringLiteral("line 2")));
    QCOMPARE(window.Network().Graph().Nodes(), 30u);
}

void ExplorerFilesTest::theLastGraphFileChosenWins()
{
    // A large edge list, then a triangle before the first is read: the
    // triangle is what shows, then and after the first reading would have
    // ended. A window closed while it reads goes at once (the reading is
    // cancelled at its next piece).
    test::TempDir dir;
    {
        std::ofstream large(dir.Path() / "large.edges");
        for (int i = 0; i < 1'000'000; ++i)
            large << "node" << i << " node" << (i * 7 + 1) % 1'000'000 << '\n';
    }
    dir.Write("triangle.edges", "x y\ny z\nz x\n");
    ExplorerWindow window;
    window.ShowNetwork(NetworkSettings {});
    window.OpenGraphFile(Name(dir.Path() / "large.edges"));
    window.OpenGraphFile(Name(dir.Path() / "triangle.edges"));
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Settings().file != nullptr, 60000);
    QCOMPARE(window.Network().Graph().Nodes(), 3u);
    // Time enough for the large file to be read (about a second) and shown,
    // had it not been superseded.
    QTest::qWait(5000);
    QCOMPARE(window.Network().Graph().Nodes(), 3u);

    auto closing = std::make_unique<ExplorerWindow>();
    closing->ShowNetwork(NetworkSettings {});
    closing->OpenGraphFile(Name(dir.Path() / "large.edges"));
    QTest::qWait(50);
    closing.reset();  // returns: nothing keeps reading behind the window
}

void ExplorerFilesTest::whatIsNoGraphFileIsRefusedAtOnce()
{
    // A pipe and a device behind a graph's name: refused with the reader's
    // words, nothing read, the network as it was.
    test::TempDir dir;
    QCOMPARE(::mkfifo((dir.Path() / "pipe.gml").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.Path() / "zero.edges");
    for (const char* name : { "pipe.gml", "zero.edges" }) {
        ExplorerWindow window;
        window.ShowNetwork(NetworkSettings {});
        const std::uint32_t nodes = window.Network().Graph().Nodes();
        window.OpenGraphFile(Name(dir.Path() / name));
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QMessageBox*>(QStringLiteral("fileError")) != nullptr, 10000);
        QVERIFY(window.findChild<QMessageBox*>(QStringLiteral("fileError"))->text().contains(QStringLiteral("is not a regular file")));
        QCOMPARE(window.Network().Graph().Nodes(), nodes);
    }
}

void ExplorerFilesTest::stoppedWorkIsNeverWaitedFor()
{
    // Work told to stop is left to end by itself: starting and stopping
    // returns while the work still runs, and it is joined only later.
    Background background;
    std::atomic<bool> release { false }, ran { false };
    background.Start([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ran = true;
    });
    QCOMPARE(background.Count(), std::size_t(1));
    QVERIFY(!ran);
    release = true;
    background.JoinAll();
    QVERIFY(ran);
    QCOMPARE(background.Count(), std::size_t(0));
    // Ended threads are joined as the next one starts.
    background.Start([] {});
    QTRY_VERIFY(background.Count() == 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    background.Start([] {});
    QCOMPARE(background.Count(), std::size_t(1));
}

void ExplorerFilesTest::anEdgeListIsKnownByWhatItHolds()
{
    // Whatever its name ends in, a file of names in pairs or one that begins
    // with a comment is a graph; numbers only are a data file; something
    // that is no regular file is left to the data file's reader, unread.
    test::TempDir dir;
    const std::pair<const char*, const char*> graphs[] = {
        { "friends.txt", "ann bob\nbob cy\n" },
        { "commented.txt", "# from a survey\n1 2\n" },
        { "marked.txt", "\xEF\xBB\xBF\nann bob\n" },
        { "numbers.edges", "1 2\n" },
        { "club.GML", "graph [ ]\n" },
        { "survey.csv", "source,target\nann,bob\n" },
        { "weighted.txt", "0 1 {'weight': 3}\n" },
        { "matrix.mtx", "%%MatrixMarket matrix coordinate pattern general\n" },
        // Compressed, by its first bytes (gzip's), whatever the name.
        { "club.data", "\x1f\x8b\x08\x00\x00\x00\x00\x00" },
    };
    for (const auto& [name, text] : graphs)
        QVERIFY2(ExplorerWindow::IsGraphFile(Name(dir.Write(name, text))), name);
    const std::pair<const char*, const char*> data[] = {
        { "tolvane.txt", "  2   0  11  40\n  1   0  17  46\n" },
        { "pairs.txt", "1 2\n3 4\n" },
        { "hex.txt", "$1F x1F\n0x1F -3\n" },
        { "empty.txt", "" },
    };
    for (const auto& [name, text] : data)
        QVERIFY2(!ExplorerWindow::IsGraphFile(Name(dir.Write(name, text))), name);
    QCOMPARE(::mkfifo((dir.Path() / "pipe.txt").c_str(), 0600), 0);
    QVERIFY(!ExplorerWindow::IsGraphFile(Name(dir.Path() / "pipe.txt")));
}

void ExplorerFilesTest::aFilesGraphHasTheTheoryOfItsOwnDegrees()
{
    // A ring read from a file, every degree 2, shown while a random family
    // of mean degree 3 was chosen: the theory is that of random graphs of
    // degree 2 (the file's degrees), said so, not the family's.
    test::TempDir dir;
    std::string ring;
    for (int i = 0; i < 30; ++i)
        ring += "p" + std::to_string(i) + " p" + std::to_string((i + 1) % 30) + "\n";
    ExplorerWindow window;
    NetworkSettings settings;
    settings.family = NetworkSettings::Family::Random;
    settings.number = 3;
    settings.entry = { Distribution::Kind::Constant, 40 };
    window.ShowNetwork(settings);
    window.OpenGraphFile(Name(dir.Write("ring.edges", ring)));
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Settings().file != nullptr, 60000);
    DegreeDistribution two;
    two.kind = DegreeDistribution::Kind::Regular;
    two.regular = 2;
    const auto entries = *EntryProbabilities(settings.entry);
    QVERIFY(window.Network().Theory().has_value());
    QCOMPARE(window.Network().Theory()->condition, CascadeTheoryOf(two, entries, 0).condition);
    QCOMPARE(window.Network().Theory()->final, CascadeTheoryOf(two, entries, 0).final);
    DegreeDistribution poisson;
    poisson.mean = 3;
    QVERIFY(window.Network().Theory()->condition != CascadeTheoryOf(poisson, entries, 0).condition);
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("summary"))->text().contains(QStringLiteral("with these degrees")));
    // The Graph box names the file, not the family chosen before it.
    QComboBox* graph = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>())
        if (box->accessibleName() == QStringLiteral("Graph family"))
            graph = box;
    QVERIFY(graph);
    QCOMPARE(graph->currentText(), QStringLiteral("file: ring.edges"));
    // Picking a family again leaves the file's graph.
    graph->setCurrentIndex(static_cast<int>(NetworkSettings::Family::Ring));
    QTRY_VERIFY(window.Network().Settings().file == nullptr);
    QCOMPARE(graph->count(), 5);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ExplorerFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExplorerFilesTest.moc"
