// The main window on the offscreen platform: start-up, keyboard, and the
// Curve, Sim and End commands with their failures.

#include "window/Form1.h"

#include "model/ReactionCurve.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Style.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace tolvane;

namespace {

// Seeds whose first advance gives known starts: 42 gives 31.795745040290058.
constexpr std::uint32_t Seed42 = 42;

// Four members: two from 0 to 60, one from 0 on, one from 30 on. The curve is
// 75 below 30, 100 from 30 to 59 and 50 from 60 on, so a run from 31.8 swings
// between 100 and 50.
constexpr const char* SwingingPopulation = "0 60 0 0\n0 60 0 0\n0 999 0 0\n30 0 0 0\n";

}

class FormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsWithEmptyChartsAndSimDisabled();
    void controlsStandWhereTheLayoutSays();
    void tabVisitsTheStopsInOrder();
    void enter_data();
    void enter();
    void endLogsAndCloses();

    void curveDrawsLogsAndEnablesSim();
    void curveTwiceGivesTheSamePicture();
    void drawingSurvivesARepaint();
    void missingFileShowsItsMessageAndChangesNothing();
    void noMembersLeavesAZeroCurve();

    void simDrawsCobwebSeriesAndLevels();
    void simOnAFullCurveEndsAtTheTop();
    void simOnAZeroCurveEndsAtTheOrigin();
    void levelsUseTheLocalesSeparator();

private:
    void WriteData(const char* bytes) { m_window.folder->Write("tolvane.txt", bytes); }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    test::WindowFixture m_window;
};

void FormTest::init()
{
    m_window.Start();
    m_window.form->seedSource = [] { return Seed42; };
    QVERIFY(QTest::qWaitForWindowActive(m_window.form.get()));
}

void FormTest::cleanup()
{
    m_window.Stop();
}

void FormTest::startsWithEmptyChartsAndSimDisabled()
{
    QCOMPARE(m_window.form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(m_window.form->RadioGroup1->ItemIndex(), 0);
    QCOMPARE(m_window.form->RadioGroup1->Items()[0]->text(), QStringLiteral("ＴＶ"));
    QVERIFY(!m_window.form->SimBtn->isEnabled());
    QVERIFY(m_window.form->Edit1->text().isEmpty());
    QVERIFY(m_window.form->Edit2->text().isEmpty());
    QVERIFY(m_window.form->Memo1->toPlainText().isEmpty());
    QCOMPARE(m_window.form->Calendar1->Date(), QDate::currentDate());
    QCOMPARE(QApplication::focusWidget(), m_window.form->CurveBtn);
    // Both charts framed: an axis pixel of each, and the diagonal of the curve chart.
    QCOMPARE(m_window.form->PaintBox1->canvas().Pixel(25, 100), color::Black);
    QCOMPARE(m_window.form->PaintBox2->canvas().Pixel(25, 100), color::Black);
    QCOMPARE(m_window.form->PaintBox1->canvas().Pixel(125, 125), color::Navy);
}

void FormTest::controlsStandWhereTheLayoutSays()
{
    QCOMPARE(m_window.form->PaintBox1->geometry(), QRect(24, 285, 250, 250));
    QCOMPARE(m_window.form->PaintBox2->geometry(), QRect(24, 21, 250, 250));
    QCOMPARE(m_window.form->CurveBtn->geometry(), QRect(430, 166, 76, 25));
    QCOMPARE(m_window.form->SimBtn->geometry(), QRect(430, 198, 76, 25));
    QCOMPARE(m_window.form->EndBtn->geometry(), QRect(430, 238, 76, 25));
    QCOMPARE(m_window.form->Edit1->geometry(), QRect(342, 159, 46, 20));
    QCOMPARE(m_window.form->Edit2->geometry(), QRect(342, 191, 46, 20));
    QCOMPARE(m_window.form->Memo1->geometry(), QRect(288, 285, 250, 250));
    QCOMPARE(m_window.form->Calendar1->geometry(), QRect(288, 44, 182, 96));
    QCOMPARE(m_window.form->RadioGroup1->geometry(), QRect(288, 224, 113, 49));
    QCOMPARE(m_window.form->Panel1->geometry(), QRect(405, 160, 129, 113));
    QCOMPARE(m_window.form->StaticText1->pos(), QPoint(286, 7));
    QCOMPARE(m_window.form->Label1->pos(), QPoint(280, 160));
    // The buttons lie above the panel, created before them.
    QCOMPARE(m_window.form->childAt(468, 178), m_window.form->CurveBtn);
    // The client area holds every control.
    QVERIFY(m_window.form->rect().contains(m_window.form->Memo1->geometry()));
    QVERIFY(m_window.form->rect().contains(m_window.form->StaticText1->geometry()));
}

void FormTest::tabVisitsTheStopsInOrder()
{
    m_window.form->SimBtn->setEnabled(true);
    const QList<QWidget*> expected { m_window.form->EndBtn, m_window.form->Edit1, m_window.form->Edit2, m_window.form->Memo1, m_window.form->Calendar1,
        m_window.form->RadioGroup1->Items()[0], m_window.form->SimBtn, m_window.form->CurveBtn };
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // With the other item selected, Tab enters the group there.
    m_window.form->RadioGroup1->SetItemIndex(1);
    m_window.form->Calendar1->setFocus();
    QTest::keyClick(m_window.form->Calendar1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_window.form->RadioGroup1->Items()[1]);
}

void FormTest::enter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("curveRuns");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Curve clicks Curve") << "CurveBtn" << true << false;
    QTest::newRow("Initial % clicks End") << "Edit1" << false << true;
    QTest::newRow("Final % clicks End") << "Edit2" << false << true;
    QTest::newRow("calendar clicks End") << "Calendar1" << false << true;
    QTest::newRow("data set clicks End") << "Item0" << false << true;
    QTest::newRow("log takes a new line") << "Memo1" << false << false;
    QTest::newRow("End clicks End") << "EndBtn" << false << true;
}

void FormTest::enter()
{
    QFETCH(QString, focus);
    QFETCH(bool, curveRuns);
    QFETCH(bool, closes);
    WriteData(SwingingPopulation);

    QWidget* target = focus == "Item0" ? m_window.form->RadioGroup1->Items()[0] : m_window.form->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);

    QCOMPARE(m_window.form->Memo1->toPlainText().contains("Drawing Reaction Curve finished."), curveRuns);
    QCOMPARE(m_window.form->isVisible(), !closes);
    if (focus == "Memo1")
        QCOMPARE(m_window.form->Memo1->toPlainText(), QStringLiteral("\n"));
}

void FormTest::endLogsAndCloses()
{
    Click(m_window.form->EndBtn);
    QCOMPARE(m_window.form->Memo1->toPlainText(), QStringLiteral("Normal End of Job."));
    QVERIFY(!m_window.form->isVisible());
}

void FormTest::curveDrawsLogsAndEnablesSim()
{
    WriteData(SwingingPopulation);
    Click(m_window.form->CurveBtn);
    QVERIFY(m_window.reports.isEmpty());
    QCOMPARE(m_window.form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished."));
    QVERIFY(m_window.form->SimBtn->isEnabled());
    QCOMPARE(ReactionCurve[0], 75.0);
    QCOMPARE(ReactionCurve[30], 100.0);
    QCOMPARE(ReactionCurve[60], 50.0);
    const Canvas& chart = m_window.form->PaintBox1->canvas();
    QCOMPARE(chart.Pixel(25, 75), color::Red);    // 75 % at level 0
    QCOMPARE(chart.Pixel(100, 25), color::Red);   // 100 % at level 37
    QCOMPARE(chart.Pixel(200, 125), color::Red);  // 50 % at level 87

    // The other data set, chosen now, is read by the next Curve.
    m_window.form->RadioGroup1->SetItemIndex(1);
    Click(m_window.form->CurveBtn);
    QCOMPARE(ReactionCurve[50], 100.0);
}

void FormTest::curveTwiceGivesTheSamePicture()
{
    WriteData(SwingingPopulation);
    Click(m_window.form->CurveBtn);
    const QImage first = m_window.form->PaintBox1->canvas().Image();
    Click(m_window.form->CurveBtn);
    QCOMPARE(m_window.form->PaintBox1->canvas().Image(), first);
    QCOMPARE(m_window.form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished.\nDrawing Reaction Curve finished."));
}

void FormTest::drawingSurvivesARepaint()
{
    WriteData(SwingingPopulation);
    Click(m_window.form->CurveBtn);
    m_window.form->hide();
    m_window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.form.get()));
    // What the window shows, painted afresh, still holds the curve.
    const QImage shown = m_window.form->grab().toImage();
    QCOMPARE(shown.pixel(24 + 100, 285 + 25) | 0xff000000u, color::Red);
    QVERIFY(m_window.form->SimBtn->isEnabled());
}

void FormTest::missingFileShowsItsMessageAndChangesNothing()
{
    ReactionCurve.fill(33.0);
    const QImage empty = m_window.form->PaintBox1->canvas().Image();
    Click(m_window.form->CurveBtn);
    QCOMPARE(m_window.reports, QStringList { "tolvane: ファイルが見つかりません." });
    QVERIFY(m_window.form->Memo1->toPlainText().isEmpty());
    QVERIFY(!m_window.form->SimBtn->isEnabled());
    QCOMPARE(ReactionCurve[0], 33.0);
    QCOMPARE(m_window.form->PaintBox1->canvas().Image(), empty);

    // A good Curve, then a broken file: Sim stays enabled, the charts are wiped.
    WriteData(SwingingPopulation);
    Click(m_window.form->CurveBtn);
    WriteData("1 2 3 4.5\n");
    Click(m_window.form->CurveBtn);
    QCOMPARE(m_window.reports.last(), QStringLiteral("tolvane: 入力値が数値ではありません."));
    QVERIFY(m_window.form->SimBtn->isEnabled());
    QCOMPARE(ReactionCurve[0], 75.0);
    QCOMPARE(m_window.form->PaintBox1->canvas().Image(), empty);
    QCOMPARE(m_window.form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished."));
}

void FormTest::noMembersLeavesAZeroCurve()
{
    ReactionCurve.fill(33.0);
    WriteData("");
    Click(m_window.form->CurveBtn);
    QCOMPARE(m_window.reports, QStringList { "tolvane: 不正な浮動小数点数演算命令." });
    for (double value : ReactionCurve)
        QCOMPARE(value, 0.0);
    QVERIFY(!m_window.form->SimBtn->isEnabled());
    QVERIFY(m_window.form->Memo1->toPlainText().isEmpty());
}

void FormTest::simDrawsCobwebSeriesAndLevels()
{
    WriteData(SwingingPopulation);
    Click(m_window.form->CurveBtn);
    Click(m_window.form->SimBtn);

    QCOMPARE(m_window.form->Edit1->text(), QStringLiteral("31.80"));
    QCOMPARE(m_window.form->Edit2->text(), QStringLiteral("50.00"));
    QCOMPARE(m_window.form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished.\nSimulation finished."));

    const Canvas& chart = m_window.form->PaintBox1->canvas();
    // Start 31.8 → x 89. First leg up the axis to 100 % at y 25.
    QCOMPARE(chart.Pixel(89, 100), color::Green);
    // Across to the diagonal at (225, 25), down to 50 % at y 125, across to
    // (125, 125), up to 100 % at (125, 25), and so on.
    QCOMPARE(chart.Pixel(150, 25), color::Green);
    QCOMPARE(chart.Pixel(225, 75), color::Green);
    QCOMPARE(chart.Pixel(175, 125), color::Green);
    QCOMPARE(chart.Pixel(125, 75), color::Green);
    // Start marker on the axis: green ring, white inside.
    QCOMPARE(chart.Pixel(87, 224), color::Green);
    QCOMPARE(chart.Pixel(88, 224), color::White);
    QCOMPARE(chart.Pixel(89, 225), color::White);
    QCOMPARE(chart.Pixel(90, 225), color::Green);
    // End marker after step 50 at level 50 on the curve, filled green.
    QCOMPARE(chart.Pixel(124, 24), color::Green);
    QCOMPARE(chart.Pixel(125, 25), color::Green);
    QCOMPARE(chart.Pixel(123, 26), color::Red);  // the curve, at a corner outside the ring
    QCOMPARE(chart.pen.color, color::Green);
    QCOMPARE(chart.brush.color, color::Window());

    // Time series: from (25, 161) at step 0 to step 50 at x 225.
    const Canvas& series = m_window.form->PaintBox2->canvas();
    QCOMPARE(series.Pixel(25, 161), color::Blue);
    QCOMPARE(series.Pixel(29, 25), color::Blue);
    QCOMPARE(series.Pixel(33, 125), color::Blue);
    QCOMPARE(series.Pixel(225, 124), color::Blue);
    QCOMPARE(series.Pixel(227, 124), color::Window());
    QCOMPARE(series.pen.color, color::Window());
    QCOMPARE(series.pen.width, 1);

    // A second run piles up on the first.
    m_window.form->seedSource = [] { return 0u; };
    Click(m_window.form->SimBtn);
    QCOMPARE(m_window.form->Edit1->text(), QStringLiteral("0.00"));
    QCOMPARE(chart.Pixel(89, 100), color::Green);
}

void FormTest::simOnAFullCurveEndsAtTheTop()
{
    WriteData("0 0 0 0\n");
    Click(m_window.form->CurveBtn);
    Click(m_window.form->SimBtn);
    QCOMPARE(m_window.form->Edit2->text(), QStringLiteral("100.00"));
    const Canvas& chart = m_window.form->PaintBox1->canvas();
    QCOMPARE(chart.Pixel(224, 24), color::Green);  // end marker round (225, 25)
    QCOMPARE(chart.Pixel(225, 25), color::Green);
    QCOMPARE(m_window.form->PaintBox2->canvas().Pixel(100, 25), color::Blue);
}

void FormTest::simOnAZeroCurveEndsAtTheOrigin()
{
    // Sim after a Curve that failed for lack of members runs on the zero curve.
    WriteData("");
    Click(m_window.form->CurveBtn);
    m_window.form->SimBtnClick();
    QCOMPARE(m_window.form->Edit1->text(), QStringLiteral("31.80"));
    QCOMPARE(m_window.form->Edit2->text(), QStringLiteral("0.00"));
    const Canvas& chart = m_window.form->PaintBox1->canvas();
    // The first horizontal leg runs along the axis back to the origin.
    QCOMPARE(chart.Pixel(50, 225), color::Green);
    QCOMPARE(chart.Pixel(24, 224), color::Green);  // end marker round (25, 225)
    QCOMPARE(chart.Pixel(25, 225), color::Green);
    const Canvas& series = m_window.form->PaintBox2->canvas();
    QCOMPARE(series.Pixel(25, 161), color::Blue);
    QCOMPARE(series.Pixel(100, 225), color::Blue);
}

void FormTest::levelsUseTheLocalesSeparator()
{
    // The test runs once as it is and once under a German locale (see CMakeLists.txt).
    const QString separator = qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR", QStringLiteral("."));
    WriteData(SwingingPopulation);
    Click(m_window.form->CurveBtn);
    Click(m_window.form->SimBtn);
    QCOMPARE(m_window.form->Edit1->text(), "31" + separator + "80");
    QCOMPARE(m_window.form->Edit2->text(), "50" + separator + "00");
}

QTEST_MAIN(FormTest)
#include "FormTest.moc"
