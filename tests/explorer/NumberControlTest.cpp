// The explorer's number boxes keep what is typed, to their shown precision;
// keys step by the smallest unit and a tenth of the range; a value out of
// range or no number is refused where it shows, keeping the previous one.

#include "explorer/ExplorerWindow.h"
#include "explorer/ClassWindow.h"
#include "explorer/StartClassDialog.h"
#include "explorer/Lessons.h"
#include "explorer/NumberControl.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QMenu>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <algorithm>

using namespace tolvane::explorer;

class NumberControlTest : public QObject {
    Q_OBJECT
private slots:
    void typedValuesAreKeptExactly();
    void keysStepByTheUnitAndATenth();
    void aBadValueIsRefusedVisibly_data();
    void aBadValueIsRefusedVisibly();
    void wholeNumbersRefuseAFraction();
    void everyLessonHasAKeyOfItsOwn();
    void startShowsTheNetworksStartShare();
    void aLessonsTextIsItsOwnPopulations();
    void theSpreadLessonsTwoValuesGiveTheirOutcomes();
    void aRunShowsItsStartAndPlayWaitsForOne();
    void everyControlSaysWhatItDoes();
    void aSliderAndItsBoxSayTheValueNotTheTrack();

private:
    static void Type(NumberControl& control, const QString& text)
    {
        QLineEdit* edit = control.Box()->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(control.Box(), Qt::Key_Return);
    }
};

void NumberControlTest::typedValuesAreKeptExactly()
{
    NumberControl spread("spread", 0, 60, 2, NumberControl::Scale::Linear);
    spread.show();
    QSignalSpy changes(&spread, &NumberControl::valueChanged);
    Type(spread, "12.21");
    // One change, when entered, not one a key.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(spread.Value(), 12.21);
    // The slider follows the box without moving it back.
    QCOMPARE(spread.Slider()->value(), 204);  // 12.21 of 60 on 1,000 steps
    QCOMPARE(spread.Value(), 12.21);
    Type(spread, "27.5");
    QCOMPARE(spread.Value(), 27.5);
}

void NumberControlTest::keysStepByTheUnitAndATenth()
{
    NumberControl spread("spread", 0, 60, 2, NumberControl::Scale::Linear);
    spread.show();
    spread.SetValue(12.21);
    QTest::keyClick(spread.Box(), Qt::Key_Up);
    QCOMPARE(spread.Value(), 12.22);
    QTest::keyClick(spread.Slider(), Qt::Key_Left);
    QTest::keyClick(spread.Slider(), Qt::Key_Left);
    QCOMPARE(spread.Value(), 12.2);
    QTest::keyClick(spread.Slider(), Qt::Key_PageUp);
    QCOMPARE(spread.Value(), 18.2);
    QTest::keyClick(spread.Box(), Qt::Key_PageDown);
    QTest::keyClick(spread.Box(), Qt::Key_PageDown);
    QTest::keyClick(spread.Box(), Qt::Key_PageDown);
    QTest::keyClick(spread.Box(), Qt::Key_PageDown);
    QCOMPARE(spread.Value(), 0.0);  // not below the range

    NumberControl members("members", 1, 1'000'000, 0, NumberControl::Scale::Logarithmic);
    members.show();
    members.SetValue(100);
    QTest::keyClick(members.Slider(), Qt::Key_Right);
    QCOMPARE(members.Value(), 101.0);
}

void NumberControlTest::aBadValueIsRefusedVisibly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("above the range") << "70";
    QTest::newRow("below the range") << "-3";
    QTest::newRow("finer than shown") << "12.213";
    QTest::newRow("no number") << "abc";
}

void NumberControlTest::aBadValueIsRefusedVisibly()
{
    QFETCH(QString, typed);
    NumberControl spread("spread", 0, 60, 2, NumberControl::Scale::Linear);
    spread.show();
    spread.SetValue(12.21);
    QSignalSpy changes(&spread, &NumberControl::valueChanged);
    Type(spread, typed);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(spread.Value(), 12.21);
    QVERIFY(spread.Refused());
    QVERIFY2(spread.Box()->toolTip().contains(typed), qPrintable(spread.Box()->toolTip()));
    QVERIFY(!spread.Box()->styleSheet().isEmpty());
    // The next good value clears it.
    Type(spread, "12.22");
    QVERIFY(!spread.Refused());
    QVERIFY(spread.Box()->styleSheet().isEmpty());
}

void NumberControlTest::wholeNumbersRefuseAFraction()
{
    // A ring's neighbours a side and a count of seeds are whole numbers:
    // shown without decimals, and 2.5 is refused as any mistake is, not
    // rounded to 3.
    ExplorerWindow window;
    NetworkSettings settings;
    settings.family = NetworkSettings::Family::Ring;
    settings.seeds = NetworkSettings::Seeds::TopDegree;
    settings.seedNumber = 2;
    window.ShowNetwork(settings);
    window.show();
    const auto controls = window.findChildren<NumberControl*>();
    for (const QString& label : { QStringLiteral("neighbours a side (R)"), QStringLiteral("how many") }) {
        const auto found = std::find_if(controls.begin(), controls.end(), [&](NumberControl* control) { return control->Label() == label; });
        QVERIFY2(found != controls.end(), qPrintable(label));
        NumberControl& control = **found;
        QCOMPARE(control.Box()->decimals(), 0);
        const double before = control.Value();
        Type(control, "2.5");
        QVERIFY2(control.Refused(), qPrintable(label));
        QCOMPARE(control.Value(), before);
        Type(control, "3");
        QVERIFY(!control.Refused());
        QCOMPARE(control.Value(), 3.0);
    }
    // The mean degree of a random graph keeps its hundredths.
    settings.family = NetworkSettings::Family::Random;
    window.ShowNetwork(settings);
    const auto mean = std::find_if(controls.begin(), controls.end(), [](NumberControl* control) { return control->Label() == QStringLiteral("mean degree (Z)"); });
    QVERIFY(mean != controls.end());
    QCOMPARE((*mean)->Box()->decimals(), 2);
}

void NumberControlTest::everyLessonHasAKeyOfItsOwn()
{
    // The Lessons menu gives each lesson one character as its key (lessons
    // 10 and 11 once shared lesson 1's and stood out of line).
    ExplorerWindow window;
    QMenu* lessons = nullptr;
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("&Lessons"))
            lessons = menu;
    QVERIFY(lessons);
    QSet<QChar> keys;
    int count = 0;
    for (QAction* action : lessons->actions()) {
        const QString text = action->text();
        if (!text.startsWith(u'&') || text.size() < 4 || text.mid(2, 2) != QStringLiteral("  "))
            continue;
        ++count;
        QVERIFY2(!keys.contains(text[1].toUpper()), qPrintable(text));
        keys.insert(text[1].toUpper());
    }
    QVERIFY(count >= 11);
}

void NumberControlTest::startShowsTheNetworksStartShare()
{
    // "Leaving on a network" starts half the nodes in: "Start %" shows 50
    // and can be changed there; the next lesson's network starts from none,
    // and back on a plan the plan's start returns. No greyed value stands
    // for another one in use.
    ExplorerWindow window;
    window.show();
    auto* start = window.findChild<NumberControl*>(QStringLiteral("start"));
    QVERIFY(start);
    const double planStart = start->Value();
    const auto& lessons = Lessons();
    const auto index = [&](const QString& key) {
        return static_cast<int>(std::find_if(lessons.begin(), lessons.end(), [&](const Lesson& lesson) { return lesson.key == key; }) - lessons.begin());
    };
    window.ShowLesson(index(QStringLiteral("network-exits")), 0);
    QTRY_VERIFY(window.Network().Ready());
    QCOMPARE(window.Network().Settings().startShare, 50.0);
    QCOMPARE(start->Value(), 50.0);
    QVERIFY(start->isEnabled());
    Type(*start, "20");
    QTRY_COMPARE(window.Network().Settings().startShare, 20.0);
    window.ShowLesson(index(QStringLiteral("cascade-window")), 0);
    QTRY_COMPARE(window.Network().Settings().startShare, 0.0);
    QCOMPARE(start->Value(), 0.0);
    window.ShowLesson(index(QStringLiteral("riot")), 0);
    QVERIFY(!window.NetworkShown());
    QCOMPARE(start->Value(), planStart);
}

void NumberControlTest::aLessonsTextIsItsOwnPopulations()
{
    ExplorerWindow window;
    window.show();
    auto* text = window.findChild<QTextBrowser*>(QStringLiteral("lessonText"));
    auto* spread = window.findChild<NumberControl*>(QStringLiteral("entrySecond"));
    QVERIFY(text && spread);
    const auto& lessons = Lessons();
    const auto index = [&](const QString& key) {
        return static_cast<int>(std::find_if(lessons.begin(), lessons.end(), [&](const Lesson& lesson) { return lesson.key == key; }) - lessons.begin());
    };
    const QString changed = QStringLiteral("The numbers have changed");
    // Typing the value the spread lesson invites is its second view, not a
    // departure: its text follows, unflagged.
    window.ShowLesson(index(QStringLiteral("spread")), 0);
    QVERIFY(text->toPlainText().contains(QStringLiteral("settles at 6 %")));
    Type(*spread, QString::number(TippingSpread(), 'f', 2));
    QVERIFY2(!text->toPlainText().contains(changed), qPrintable(text->toPlainText()));
    QVERIFY(text->toPlainText().contains(QStringLiteral("settles at 100 %")));
    // Any other value is: flagged, and the text stays the lesson's own.
    Type(*spread, QStringLiteral("30"));
    QVERIFY(text->toPlainText().contains(changed));
    QVERIFY(text->toPlainText().contains(QStringLiteral("settles at 100 %")));
    // An example file's lesson, then a network: flagged, the file's numbers
    // kept, never recomputed for the network.
    window.ShowLesson(index(QStringLiteral("example-stops")), 0);
    QTRY_VERIFY(window.Model().FromFile() && !text->toPlainText().isEmpty());
    QTRY_VERIFY(!window.Opening());
    const QString before = text->toPlainText();
    QVERIFY(!before.contains(changed));
    QComboBox* kind = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>())
        if (box->accessibleName() == QStringLiteral("Population kind"))
            kind = box;
    QVERIFY(kind);
    kind->setCurrentIndex(1);
    QVERIFY(text->toPlainText().contains(changed));
    QVERIFY2(text->toPlainText().endsWith(before), qPrintable(text->toPlainText()));
    // A graph file opened during a lesson leaves it too.
    window.ShowLesson(index(QStringLiteral("riot")), 0);
    QVERIFY(!text->toPlainText().contains(changed));
    QTemporaryDir folder;
    QFile edges(folder.filePath(QStringLiteral("friends.txt")));
    QVERIFY(edges.open(QIODevice::WriteOnly));
    edges.write("ann bob\nbob cy\n");
    edges.close();
    window.OpenGraphFile(edges.fileName());
    QTRY_VERIFY(window.Network().Settings().file != nullptr);
    QVERIFY(text->toPlainText().contains(changed));
}

void NumberControlTest::theSpreadLessonsTwoValuesGiveTheirOutcomes()
{
    // 100 members, entries normal with mean 25, from nobody: at a spread of
    // 12.21 the crowd stops at 6, at 12.22 everyone joins.
    ExplorerWindow window;
    window.show();
    window.ShowLesson(1);
    QCOMPARE(window.Model().Source(0).entry.first, 25.0);
    auto* spread = window.findChild<NumberControl*>(QStringLiteral("entrySecond"));
    QVERIFY(spread);
    for (const auto& [typed, settled] : { std::pair { "12.21", 6 }, std::pair { "12.22", 100 } }) {
        Type(*spread, typed);
        QCOMPARE(window.Model().Source(0).entry.second, QString(typed).toDouble());
        window.StartRunAt(0);
        QCOMPARE(window.Model().Runs().back().levels.back(), static_cast<double>(settled));
    }
}

void NumberControlTest::aRunShowsItsStartAndPlayWaitsForOne()
{
    ExplorerWindow window;
    window.show();
    auto* play = window.findChild<QPushButton*>(QStringLiteral("play"));
    auto* start = window.findChild<NumberControl*>(QStringLiteral("start"));
    QVERIFY(play && start);
    // The first lesson's run plays at once; without runs nothing can play.
    QVERIFY(window.Playing());
    window.findChild<QPushButton*>(QStringLiteral("clearRuns"))->click();
    QVERIFY(!window.Playing());
    QVERIFY(!play->isEnabled());
    window.StartRunAt(37.5);
    QCOMPARE(start->Value(), 37.5);
    QVERIFY(play->isEnabled());
    window.SetPlaying(false);
    // The riot's run from 37.5 climbs a level a step to everyone: past the
    // classic 50 steps, as long as it needs.
    const int steps = static_cast<int>(window.Model().Runs().back().levels.size()) - 1;
    QVERIFY(steps > 50);
    for (int step = 0; step < steps; ++step) {
        QVERIFY(play->isEnabled());
        window.StepForward();
    }
    // At the run's end there is nothing left to play.
    QVERIFY(!play->isEnabled());
}

void NumberControlTest::everyControlSaysWhatItDoes()
{
    // In the plan's view, in each network family's with either kind of
    // seeds, and in the class dialog.
    ExplorerWindow window;
    window.show();
    const auto check = [](QWidget& shown, const QString& where) {
        int controls = 0;
        for (QWidget* widget : shown.findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSlider*>(widget)
                || qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QLineEdit*>(widget);
            // The scroll area's own bars and the boxes' own editors are no
            // controls of ours.
            if (!control || !widget->isVisibleTo(&shown) || qobject_cast<QScrollBar*>(widget) || qobject_cast<QAbstractSpinBox*>(widget->parentWidget())
                || qobject_cast<QComboBox*>(widget->parentWidget()))
                continue;
            ++controls;
            QVERIFY2(!widget->toolTip().isEmpty(), qPrintable(where + ": " + widget->metaObject()->className() + QStringLiteral(" ") + widget->accessibleName()));
        }
        QVERIFY(controls > 5);
    };
    check(window, QStringLiteral("plan"));
    for (int family = 0; family < 5; ++family)
        for (const auto seeds : { NetworkSettings::Seeds::Fraction, NetworkSettings::Seeds::TopDegree }) {
            NetworkSettings settings;
            settings.family = static_cast<NetworkSettings::Family>(family);
            settings.seeds = seeds;
            window.ShowNetwork(settings);
            QTRY_VERIFY(window.Network().Ready());
            check(window, QStringLiteral("family %1").arg(family));
        }
    StartClassDialog dialog;
    dialog.show();
    check(dialog, QStringLiteral("class dialog"));
}

void NumberControlTest::aSliderAndItsBoxSayTheValueNotTheTrack()
{
    // A screen reader reads the members slider as 100 members, not as its
    // position 333 on the 0 … 1000 track; its name has no shortcut marker,
    // Japanese "(&M)" included; Space in the box leaves the value alone.
    NumberControl members("Members (&M)", 1, 1'000'000, 0, NumberControl::Scale::Logarithmic);
    members.show();
    members.SetValue(100);
    QCOMPARE(members.Slider()->value(), 333);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(members.Slider());
    QVERIFY(slider && slider->valueInterface());
    QCOMPARE(slider->valueInterface()->currentValue().toDouble(), 100.0);
    QCOMPARE(slider->valueInterface()->maximumValue().toDouble(), 1'000'000.0);
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("100"));
    QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Members"));
    slider->valueInterface()->setCurrentValue(250);
    QCOMPARE(members.Value(), 250.0);
    members.SetLabel(QStringLiteral("人数(&M)"));
    QCOMPARE(members.Label(), QStringLiteral("人数"));

    NumberControl start("Start %", 0, 100, 2, NumberControl::Scale::Linear);
    start.show();
    start.SetValue(4.96);
    QCOMPARE(QAccessible::queryAccessibleInterface(start.Slider())->valueInterface()->currentValue().toDouble(), 4.96);
    QLineEdit* edit = start.Box()->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClick(start.Box(), Qt::Key_Space);
    QTest::keyClick(start.Box(), Qt::Key_Return);
    QCOMPARE(start.Value(), 4.96);
    QVERIFY(!start.Refused());
    QCOMPARE(start.ShownText(), QStringLiteral("4.96"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NumberControlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "NumberControlTest.moc"
