// The explorer walked in the orders a class walks it: one lesson after
// another, a lesson's "Try" done, an example after a lesson. Whatever came
// before, the screen shows the population shown now, and the lesson panel
// says when its text no longer tells of it.

#include "explorer/ExplorerWindow.h"
#include "explorer/ChartViews.h"
#include "graph/Families.h"
#include "graph/GraphFiles.h"
#include "explorer/Lessons.h"
#include "explorer/NumberControl.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include <filesystem>
#include <map>

using namespace tolvane;
using namespace tolvane::explorer;

namespace {

int LessonIndex(const QString& key)
{
    const auto& lessons = Lessons();
    for (std::size_t i = 0; i < lessons.size(); ++i)
        if (lessons[i].key == key)
            return static_cast<int>(i);
    qFatal("no lesson %s", qPrintable(key));
}

bool SaysChanged(const ExplorerWindow& window)
{
    return window.findChild<QTextBrowser*>(QStringLiteral("lessonText"))->toPlainText().contains(QStringLiteral("The numbers have changed"));
}

}

class ExplorerWalkTest : public QObject {
    Q_OBJECT
private slots:
    void theStripIsTheShownPopulations_data();
    void theStripIsTheShownPopulations();
    void aTryThatChangesANumberBringsTheBanner();
    void anExampleOpensWithItsOwnSettings();
    void greyedBoxesShowTheFilesOwnFigures();
    void aNetworksGraphIsExportedAsTheCompanionWritesIt();
    void presentationModeComesBackToEveryFont();
    void presentationModeFitsAProjectorsScreen();
};

void ExplorerWalkTest::theStripIsTheShownPopulations_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::newRow("cascade window, then spread") << "cascade-window"
                                                 << "spread";
    QTest::newRow("leaving on a network, then spread") << "network-exits"
                                                       << "spread";
    QTest::newRow("clustering, then near chaos") << "clustering"
                                                 << "tent";
}

void ExplorerWalkTest::theStripIsTheShownPopulations()
{
    // A network lesson's strip, once computed, never stands under a plan's
    // lesson that follows: the plan's strip replaces it, with its own title.
    QFETCH(QString, first);
    QFETCH(QString, then);
    ExplorerWindow window;
    window.resize(1000, 700);
    window.show();
    window.ShowLesson(LessonIndex(first));
    QTRY_VERIFY_WITH_TIMEOUT(window.Strip().NetworkPoints().size() >= 2, 180000);
    window.ShowLesson(LessonIndex(then));
    // Long enough for anything still on its way from the first lesson.
    QTest::qWait(300);
    QVERIFY(window.Strip().NetworkPoints().empty());
    QVERIFY(window.Strip().Points().size() >= 2);
    QCOMPARE(window.Strip().Title(), QStringLiteral("Where runs from nobody settle"));
}

void ExplorerWalkTest::aTryThatChangesANumberBringsTheBanner()
{
    ExplorerWindow window;
    window.resize(1000, 700);
    window.show();
    // Television and fashion asks for the other data set: its text tells of
    // the TV's run, so the panel says the numbers have changed, and going
    // back to TV is the lesson again.
    window.ShowLesson(LessonIndex(QStringLiteral("example-tv")));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Opening() && window.Model().FromFile(), 20000);
    QTRY_VERIFY(!window.Model().Runs().empty());
    QVERIFY(!SaysChanged(window));
    auto* dataSet = window.findChild<QComboBox*>(QStringLiteral("dataSet"));
    QVERIFY(dataSet);
    dataSet->setCurrentIndex(1);
    QVERIFY(SaysChanged(window));
    dataSet->setCurrentIndex(0);
    QVERIFY(!SaysChanged(window));

    // A lesson's tooltip (a menu's sentence) does not outlive it.
    QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), QStringLiteral("A real club"), &window);
    QVERIFY(QToolTip::isVisible());
    window.ShowLesson(LessonIndex(QStringLiteral("spread")));
    QTRY_VERIFY(!QToolTip::isVisible());

    // The uniform city's text counts 1,000 crowds: another count is
    // another number.
    window.ShowLesson(LessonIndex(QStringLiteral("city")));
    QVERIFY(!SaysChanged(window));
    auto* crowds = window.findChild<QSpinBox*>(QStringLiteral("crowdCount"));
    QVERIFY(crowds);
    crowds->setValue(500);
    QVERIFY(SaysChanged(window));
    crowds->setValue(1000);
    QVERIFY(!SaysChanged(window));
}

void ExplorerWalkTest::anExampleOpensWithItsOwnSettings()
{
    // After a lesson that sets entries, exits, a start and seeds, the karate
    // club from File ▸ Examples comes with the plain settings of a new
    // network, and no lesson's text beside it.
    ExplorerWindow window;
    window.resize(1000, 700);
    window.show();
    window.ShowLesson(LessonIndex(QStringLiteral("network-exits")));
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready(), 20000);
    window.ShowLesson(LessonIndex(QStringLiteral("city")));
    window.OpenExample(KarateClubPath());
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready() && window.Network().Settings().file, 20000);
    const NetworkSettings& shown = window.Network().Settings();
    const NetworkSettings plain;
    QCOMPARE(window.Network().Graph().Nodes(), 34u);
    QCOMPARE(shown.seeds, plain.seeds);
    QCOMPARE(shown.seedNumber, plain.seedNumber);
    QCOMPARE(shown.startShare, plain.startShare);
    QCOMPARE(shown.entry.kind, plain.entry.kind);
    QCOMPARE(shown.entry.first, plain.entry.first);
    QCOMPARE(shown.exit.kind, plain.exit.kind);
    QCOMPARE(shown.update, plain.update);
    QCOMPARE(shown.steps, 0);
    QCOMPARE(window.LessonShown(), -1);
    QVERIFY(!window.findChild<QTextBrowser*>(QStringLiteral("lessonText"))->toPlainText().contains(QStringLiteral("What you see:")));

    // A data file among the examples likewise leaves the lesson.
    window.ShowLesson(LessonIndex(QStringLiteral("spread")));
    window.OpenExample(ExamplesFolder() + QStringLiteral("/tolvane.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Opening() && window.Model().FromFile(), 20000);
    QCOMPARE(window.LessonShown(), -1);
    QVERIFY(!window.NetworkShown());
}

void ExplorerWalkTest::aNetworksGraphIsExportedAsTheCompanionWritesIt()
{
    // The network shown, written as GraphML and as an edge list, reads back
    // to its nodes and ties; a plan has no graph to export.
    test::TempDir dir;
    ExplorerWindow window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(!window.ExportGraph(QString::fromStdString((dir.Path() / "none.graphml").string())).isEmpty());
    NetworkSettings settings;
    settings.family = NetworkSettings::Family::Random;
    settings.nodes = 300;
    settings.entry = { Distribution::Kind::Normal, 20, 5 };
    window.ShowNetwork(settings);
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready(), 20000);
    for (const char* name : { "net.graphml", "net.txt" }) {
        const std::string path = (dir.Path() / name).string();
        QCOMPARE(window.ExportGraph(QString::fromStdString(path)), QString());
        const graph::GraphFile read = graph::ReadGraphFile(path, false);
        QCOMPARE(read.graph.Edges(), window.Network().Graph().Edges());
        if (std::string(name).ends_with(".graphml")) {
            QCOMPARE(read.graph.Nodes(), window.Network().Graph().Nodes());
            QCOMPARE(read.graph.seenBy, window.Network().Graph().seenBy);
        }
    }
}

void ExplorerWalkTest::greyedBoxesShowTheFilesOwnFigures()
{
    // A graph file's nodes and mean degree are its own, whatever the
    // family's boxes allow; a family again gives the boxes back.
    test::TempDir dir;
    const auto path = dir.Write("seven.edges", "1 2\n2 3\n3 4\n4 5\n5 6\n6 7\n7 1\n");
    ExplorerWindow window;
    window.resize(1000, 700);
    window.show();
    auto* nodes = window.findChild<NumberControl*>(QStringLiteral("nodes"));
    auto* number = window.findChild<NumberControl*>(QStringLiteral("familyNumber"));
    QVERIFY(nodes && number);
    window.OpenGraphFile(QString::fromStdString(path.string()));
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready() && window.Network().Settings().file, 20000);
    QVERIFY(!nodes->isEnabled() && !number->isEnabled());
    QCOMPARE(nodes->ShownText(), QStringLiteral("7"));
    QCOMPARE(number->ShownText(), QStringLiteral("2.00"));
    window.OpenExample(KarateClubPath());
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready() && window.Network().Graph().Nodes() == 34u, 20000);
    QCOMPARE(nodes->ShownText(), QStringLiteral("34"));
    QCOMPARE(number->ShownText(), QStringLiteral("4.59"));
    QCOMPARE(number->Label(), QStringLiteral("mean degree (Z)"));
    auto* family = window.findChild<QComboBox*>(QStringLiteral("family"));
    QVERIFY(family);
    family->setCurrentIndex(0);  // a ring
    QTRY_VERIFY_WITH_TIMEOUT(window.Network().Ready() && !window.Network().Settings().file, 20000);
    QVERIFY(nodes->isEnabled() && number->isEnabled());
    QCOMPARE(nodes->Value(), static_cast<double>(window.Network().Settings().nodes));
    QCOMPARE(number->ShownText(), QLocale().toString(window.Network().Settings().number, 'f', 0));
}

void ExplorerWalkTest::presentationModeComesBackToEveryFont()
{
    // Every widget's font before, larger in presentation mode, and the
    // same as before after it, the number boxes' editors too.
    ExplorerWindow window;
    window.resize(1000, 740);
    window.show();
    QCOMPARE(window.screen()->size(), QSize(1920, 1080));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto fonts = [&] {
        std::map<QWidget*, double> sizes;
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (widget->isVisible())
                sizes[widget] = QFontInfo(widget->font()).pointSizeF();
        return sizes;
    };
    const auto before = fonts();
    QDoubleSpinBox* box = nullptr;
    for (QDoubleSpinBox* each : window.findChildren<QDoubleSpinBox*>())
        if (each->isVisible() && !box)
            box = each;
    QVERIFY(box);
    window.SetPresentation(true);
    QTRY_VERIFY(QFontInfo(box->font()).pointSizeF() > before.at(box) * 1.2);
    QVERIFY(QFontInfo(box->findChild<QLineEdit*>()->font()).pointSizeF() > before.at(box) * 1.2);
    window.SetPresentation(false);
    const auto after = fonts();
    for (const auto& [widget, size] : before)
        if (after.count(widget))
            QVERIFY2(after.at(widget) == size, qPrintable(QStringLiteral("%1 %2: %3 after %4").arg(widget->metaObject()->className(), widget->objectName()).arg(after.at(widget)).arg(size)));
}

void ExplorerWalkTest::presentationModeFitsAProjectorsScreen()
{
    // On an 800 × 600 projector the whole window is the whole screen: its
    // least size fits, whatever larger texts it can take, and it comes back
    // within the screen.
    QScreen* projector = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->size() == QSize(800, 600))
            projector = screen;
    QVERIFY(projector);
    ExplorerWindow window;
    window.setScreen(projector);
    window.move(projector->geometry().topLeft() + QPoint(10, 10));
    window.resize(780, 540);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen(), projector);
    const auto fonts = [&] {
        std::map<QWidget*, double> sizes;
        for (QWidget* widget : window.findChildren<QWidget*>())
            sizes[widget] = QFontInfo(widget->font()).pointSizeF();
        return sizes;
    };
    const auto before = fonts();
    for (const char* lesson : { "riot", "cascade-window" }) {
        window.ShowLesson(LessonIndex(QString::fromLatin1(lesson)));
        window.SetPresentation(true);
        const QSize least = window.minimumSizeHint();
        QVERIFY2(least.width() <= 800 && least.height() <= 600, qPrintable(QStringLiteral("%1: %2x%3").arg(lesson).arg(least.width()).arg(least.height())));
        QTRY_COMPARE(window.geometry().size(), QSize(800, 600));
        window.SetPresentation(false);
        QTRY_VERIFY(projector->availableGeometry().contains(window.geometry()));
    }
    // Every font as it was, and the lessons after it still fit.
    const auto after = fonts();
    for (const auto& [widget, size] : before)
        if (after.count(widget))
            QVERIFY2(after.at(widget) == size, qPrintable(QStringLiteral("%1 %2: %3 after %4").arg(widget->metaObject()->className(), widget->objectName()).arg(after.at(widget)).arg(size)));
    for (const char* lesson : { "clustering", "network-exits", "city" }) {
        window.ShowLesson(LessonIndex(QString::fromLatin1(lesson)));
        QTRY_VERIFY2(window.minimumSizeHint().width() <= 800, qPrintable(QStringLiteral("%1: %2").arg(lesson).arg(window.minimumSizeHint().width())));
    }
}

QTEST_MAIN(ExplorerWalkTest)
#include "ExplorerWalkTest.moc"
