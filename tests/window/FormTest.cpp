// The main window on the offscreen platform: start-up, keyboard, and the
// Curve, Sim and End commands with their failures.

#include "window/Form1.h"

#include "model/ReactionCurve.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Style.h"
#include "tests/support/TempDir.h"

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
    void initTestCase();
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
    void WriteData(const char* bytes) { m_folder->Write("tolvane.txt", bytes); }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::unique_ptr<Application> m_application;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<test::TempDir> m_folder;
    std::unique_ptr<test::CurrentDirectory> m_inside;
    QStringList m_reports;
};

void FormTest::initTestCase()
{
    ApplyClassicStyle(*qApp);
    InstallFontSubstitutes();
}

void FormTest::init()
{
    ReactionCurve.fill(0.0);
    m_folder = std::make_unique<test::TempDir>();
    m_inside = std::make_unique<test::CurrentDirectory>(m_folder->Path());
    m_application = std::make_unique<Application>(QStringLiteral("/usr/bin/tolvane"));
    m_reports.clear();
    m_application->SetErrorReporter([this](const QString& caption, const QString& text) { m_reports << caption + ": " + text; });
    m_form = std::make_unique<TForm1>(*m_application);
    m_form->seedSource = [] { return Seed42; };
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void FormTest::cleanup()
{
    m_form.reset();
    m_inside.reset();
    m_folder.reset();
}

void FormTest::startsWithEmptyChartsAndSimDisabled()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(m_form->RadioGroup1->ItemIndex(), 0);
    QCOMPARE(m_form->RadioGroup1->Items()[0]->text(), QStringLiteral("ＴＶ"));
    QVERIFY(!m_form->SimBtn->isEnabled());
    QVERIFY(m_form->Edit1->text().isEmpty());
    QVERIFY(m_form->Edit2->text().isEmpty());
    QVERIFY(m_form->Memo1->toPlainText().isEmpty());
    QCOMPARE(m_form->Calendar1->Date(), QDate::currentDate());
    QCOMPARE(QApplication::focusWidget(), m_form->CurveBtn);
    // Both charts framed: an axis pixel of each, and the diagonal of the curve chart.
    QCOMPARE(m_form->PaintBox1->canvas().Pixel(25, 100), color::Black);
    QCOMPARE(m_form->PaintBox2->canvas().Pixel(25, 100), color::Black);
    QCOMPARE(m_form->PaintBox1->canvas().Pixel(125, 125), color::Navy);
}

void FormTest::controlsStandWhereTheLayoutSays()
{
    QCOMPARE(m_form->PaintBox1->geometry(), QRect(24, 285, 250, 250));
    QCOMPARE(m_form->PaintBox2->geometry(), QRect(24, 21, 250, 250));
    QCOMPARE(m_form->CurveBtn->geometry(), QRect(430, 166, 76, 25));
    QCOMPARE(m_form->SimBtn->geometry(), QRect(430, 198, 76, 25));
    QCOMPARE(m_form->EndBtn->geometry(), QRect(430, 238, 76, 25));
    QCOMPARE(m_form->Edit1->geometry(), QRect(342, 159, 46, 20));
    QCOMPARE(m_form->Edit2->geometry(), QRect(342, 191, 46, 20));
    QCOMPARE(m_form->Memo1->geometry(), QRect(288, 285, 250, 250));
    QCOMPARE(m_form->Calendar1->geometry(), QRect(288, 44, 182, 96));
    QCOMPARE(m_form->RadioGroup1->geometry(), QRect(288, 224, 113, 49));
    QCOMPARE(m_form->Panel1->geometry(), QRect(405, 160, 129, 113));
    QCOMPARE(m_form->StaticText1->pos(), QPoint(286, 7));
    QCOMPARE(m_form->Label1->pos(), QPoint(280, 160));
    // The buttons lie above the panel, created before them.
    QCOMPARE(m_form->childAt(468, 178), m_form->CurveBtn);
    // The client area holds every control.
    QVERIFY(m_form->rect().contains(m_form->Memo1->geometry()));
    QVERIFY(m_form->rect().contains(m_form->StaticText1->geometry()));
}

void FormTest::tabVisitsTheStopsInOrder()
{
    m_form->SimBtn->setEnabled(true);
    const QList<QWidget*> expected { m_form->EndBtn, m_form->Edit1, m_form->Edit2, m_form->Memo1, m_form->Calendar1,
        m_form->RadioGroup1->Items()[0], m_form->SimBtn, m_form->CurveBtn };
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // With the other item selected, Tab enters the group there.
    m_form->RadioGroup1->SetItemIndex(1);
    m_form->Calendar1->setFocus();
    QTest::keyClick(m_form->Calendar1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->RadioGroup1->Items()[1]);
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

    QWidget* target = focus == "Item0" ? m_form->RadioGroup1->Items()[0] : m_form->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);

    QCOMPARE(m_form->Memo1->toPlainText().contains("Drawing Reaction Curve finished."), curveRuns);
    QCOMPARE(m_form->isVisible(), !closes);
    if (focus == "Memo1")
        QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("\n"));
}

void FormTest::endLogsAndCloses()
{
    Click(m_form->EndBtn);
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("Normal End of Job."));
    QVERIFY(!m_form->isVisible());
}

void FormTest::curveDrawsLogsAndEnablesSim()
{
    WriteData(SwingingPopulation);
    Click(m_form->CurveBtn);
    QVERIFY(m_reports.isEmpty());
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished."));
    QVERIFY(m_form->SimBtn->isEnabled());
    QCOMPARE(ReactionCurve[0], 75.0);
    QCOMPARE(ReactionCurve[30], 100.0);
    QCOMPARE(ReactionCurve[60], 50.0);
    const Canvas& chart = m_form->PaintBox1->canvas();
    QCOMPARE(chart.Pixel(25, 75), color::Red);   // 75 % at level 0
    QCOMPARE(chart.Pixel(100, 25), color::Red);  // 100 % at level 37
    QCOMPARE(chart.Pixel(200, 125), color::Red); // 50 % at level 87

    // The other data set, chosen now, is read by the next Curve.
    m_form->RadioGroup1->SetItemIndex(1);
    Click(m_form->CurveBtn);
    QCOMPARE(ReactionCurve[50], 100.0);
}

void FormTest::curveTwiceGivesTheSamePicture()
{
    WriteData(SwingingPopulation);
    Click(m_form->CurveBtn);
    const QImage first = m_form->PaintBox1->canvas().Image();
    Click(m_form->CurveBtn);
    QCOMPARE(m_form->PaintBox1->canvas().Image(), first);
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished.\nDrawing Reaction Curve finished."));
}

void FormTest::drawingSurvivesARepaint()
{
    WriteData(SwingingPopulation);
    Click(m_form->CurveBtn);
    m_form->hide();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // What the window shows, painted afresh, still holds the curve.
    const QImage shown = m_form->grab().toImage();
    QCOMPARE(shown.pixel(24 + 100, 285 + 25) | 0xff000000u, color::Red);
    QVERIFY(m_form->SimBtn->isEnabled());
}

void FormTest::missingFileShowsItsMessageAndChangesNothing()
{
    ReactionCurve.fill(33.0);
    const QImage empty = m_form->PaintBox1->canvas().Image();
    Click(m_form->CurveBtn);
    QCOMPARE(m_reports, QStringList { "tolvane: ファイルが見つかりません." });
    QVERIFY(m_form->Memo1->toPlainText().isEmpty());
    QVERIFY(!m_form->SimBtn->isEnabled());
    QCOMPARE(ReactionCurve[0], 33.0);
    QCOMPARE(m_form->PaintBox1->canvas().Image(), empty);

    // A good Curve, then a broken file: Sim stays enabled, the charts are wiped.
    WriteData(SwingingPopulation);
    Click(m_form->CurveBtn);
    WriteData("1 2 3 4.5\n");
    Click(m_form->CurveBtn);
    QCOMPARE(m_reports.last(), QStringLiteral("tolvane: 入力値が数値ではありません."));
    QVERIFY(m_form->SimBtn->isEnabled());
    QCOMPARE(ReactionCurve[0], 75.0);
    QCOMPARE(m_form->PaintBox1->canvas().Image(), empty);
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished."));
}

void FormTest::noMembersLeavesAZeroCurve()
{
    ReactionCurve.fill(33.0);
    WriteData("");
    Click(m_form->CurveBtn);
    QCOMPARE(m_reports, QStringList { "tolvane: 不正な浮動小数点数演算命令." });
    for (double value : ReactionCurve)
        QCOMPARE(value, 0.0);
    QVERIFY(!m_form->SimBtn->isEnabled());
    QVERIFY(m_form->Memo1->toPlainText().isEmpty());
}

void FormTest::simDrawsCobwebSeriesAndLevels()
{
    WriteData(SwingingPopulation);
    Click(m_form->CurveBtn);
    Click(m_form->SimBtn);

    QCOMPARE(m_form->Edit1->text(), QStringLiteral("31.80"));
    QCOMPARE(m_form->Edit2->text(), QStringLiteral("50.00"));
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("Drawing Reaction Curve finished.\nSimulation finished."));

    const Canvas& chart = m_form->PaintBox1->canvas();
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
    const Canvas& series = m_form->PaintBox2->canvas();
    QCOMPARE(series.Pixel(25, 161), color::Blue);
    QCOMPARE(series.Pixel(29, 25), color::Blue);
    QCOMPARE(series.Pixel(33, 125), color::Blue);
    QCOMPARE(series.Pixel(225, 124), color::Blue);
    QCOMPARE(series.Pixel(227, 124), color::Window());
    QCOMPARE(series.pen.color, color::Window());
    QCOMPARE(series.pen.width, 1);

    // A second run piles up on the first.
    m_form->seedSource = [] { return 0u; };
    Click(m_form->SimBtn);
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("0.00"));
    QCOMPARE(chart.Pixel(89, 100), color::Green);
}

void FormTest::simOnAFullCurveEndsAtTheTop()
{
    WriteData("0 0 0 0\n");
    Click(m_form->CurveBtn);
    Click(m_form->SimBtn);
    QCOMPARE(m_form->Edit2->text(), QStringLiteral("100.00"));
    const Canvas& chart = m_form->PaintBox1->canvas();
    QCOMPARE(chart.Pixel(224, 24), color::Green);  // end marker round (225, 25)
    QCOMPARE(chart.Pixel(225, 25), color::Green);
    QCOMPARE(m_form->PaintBox2->canvas().Pixel(100, 25), color::Blue);
}

void FormTest::simOnAZeroCurveEndsAtTheOrigin()
{
    // Sim after a Curve that failed for lack of members runs on the zero curve.
    WriteData("");
    Click(m_form->CurveBtn);
    m_form->SimBtnClick();
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("31.80"));
    QCOMPARE(m_form->Edit2->text(), QStringLiteral("0.00"));
    const Canvas& chart = m_form->PaintBox1->canvas();
    // The first horizontal leg runs along the axis back to the origin.
    QCOMPARE(chart.Pixel(50, 225), color::Green);
    QCOMPARE(chart.Pixel(24, 224), color::Green);  // end marker round (25, 225)
    QCOMPARE(chart.Pixel(25, 225), color::Green);
    const Canvas& series = m_form->PaintBox2->canvas();
    QCOMPARE(series.Pixel(25, 161), color::Blue);
    QCOMPARE(series.Pixel(100, 225), color::Blue);
}

void FormTest::levelsUseTheLocalesSeparator()
{
    // The test runs once as it is and once under a German locale (see CMakeLists.txt).
    const QString separator = qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR", QStringLiteral("."));
    WriteData(SwingingPopulation);
    Click(m_form->CurveBtn);
    Click(m_form->SimBtn);
    QCOMPARE(m_form->Edit1->text(), "31" + separator + "80");
    QCOMPARE(m_form->Edit2->text(), "50" + separator + "00");
}

QTEST_MAIN(FormTest)
#include "FormTest.moc"
