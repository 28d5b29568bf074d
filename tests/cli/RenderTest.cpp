// The companion's pictures hold the same pixels as the window's charts after
// the same Curve and Sim runs.

#include "model/ReactionCurve.h"
#include "model/Simulation.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Style.h"
#include "tests/support/TempDir.h"
#include "window/Form1.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <filesystem>

using namespace tolvane;

// Qt Test runs initTestCase first and then the other slots in the order declared, with the rows of
// a _data slot going to the test of that name. All tests share m_folder, and each call of Render
// replaces render.png in it.
class RenderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void matchesTheWindow_data();
    void matchesTheWindow();
    void bothChartsAreLaidOutAsInTheWindowAndScaled();
    void axesGoAroundTheWindowsPixelsAndSeedsAreKept();
    void aCascadesPictureFollowsItsLevels();

private:
    QImage Render(const QStringList& arguments);

    std::unique_ptr<test::TempDir> m_folder;
};

void RenderTest::initTestCase()
{
    ApplyClassicStyle(*qApp);
    InstallFontSubstitutes();
    m_folder = std::make_unique<test::TempDir>();
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_EXAMPLES) / "tolvane.txt", m_folder->Path() / "tolvane.txt");
}

// Runs the companion and loads its picture. A failed run is only logged; the image returned is
// then null, which the caller's comparison turns into a failure.
QImage RenderTest::Render(const QStringList& arguments)
{
    const QString out = QString::fromStdString((m_folder->Path() / "render.png").string());
    // Otherwise a failed run would hand back the picture of the call before.
    QFile::remove(out);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(m_folder->Path().string()));
    process.start(QStringLiteral(TOLVANE_CLI), QStringList { "render", "--out", out } + arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << process.readAllStandardError();
    // One pixel format for both sides, since images are compared with the window's.
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

// The companion is given only the first seed and the count, so for the first row it has to derive
// the other two just as RunSeeds(7, 3) does. The last row has no seed and no run.
void RenderTest::matchesTheWindow_data()
{
    QTest::addColumn<int>("dataSet");
    QTest::addColumn<QList<quint32>>("seeds");
    QList<quint32> three;
    for (std::uint32_t seed : RunSeeds(7, 3))
        three << seed;
    QTest::newRow("ＴＶ, three runs") << 0 << three;
    QTest::newRow("服装, one run from the top seed") << 1 << QList<quint32> { 4294967295u };
    QTest::newRow("服装, no run") << 1 << QList<quint32> {};
}

void RenderTest::matchesTheWindow()
{
    QFETCH(int, dataSet);
    QFETCH(QList<quint32>, seeds);

    // The data file is named without a folder, so the current folder has to be the one holding
    // tolvane.txt.
    test::CurrentDirectory inside(m_folder->Path());
    Application application(QStringLiteral("tolvane"));
    TForm1 form(application);
    form.RadioGroup1->SetItemIndex(dataSet);
    form.CurveBtnClick();
    for (quint32 seed : seeds) {
        // Set before each click, so that the window's runs take the listed seeds in order.
        form.seedSource = [seed] { return seed; };
        form.SimBtnClick();
    }

    QStringList arguments { "--data-set", QString::number(dataSet), "--runs", QString::number(seeds.size()) };
    if (!seeds.isEmpty())
        arguments << "--seed" << QString::number(seeds.first());
    QCOMPARE(Render(arguments + QStringList { "--chart", "curve" }), form.PaintBox1->canvas().Image());
    QCOMPARE(Render(arguments + QStringList { "--chart", "series" }), form.PaintBox2->canvas().Image());
}

void RenderTest::bothChartsAreLaidOutAsInTheWindowAndScaled()
{
    // At scale 2 the picture is 500 by 1028 pixels: the series on top, a gap of 14 rows, then the
    // curve from row 264 on.
    const QImage both = Render({ "--seed", "3", "--scale", "2" });
    QCOMPARE(both.size(), QSize(2 * 250, 2 * (250 + 14 + 250)));
    const QImage curve = Render({ "--seed", "3", "--chart", "curve" });
    const QImage series = Render({ "--seed", "3", "--chart", "series" });
    for (int y = 0; y < 250; y += 7) {
        for (int x = 0; x < 250; x += 5) {
            // Each chart pixel becomes a block of 2 by 2. This looks at the upper right one of a
            // block and the next line at the lower left, so a shifted or smoothed scaling shows.
            QCOMPARE(both.pixel(2 * x + 1, 2 * y), series.pixel(x, y));
            QCOMPARE(both.pixel(2 * x, 2 * (264 + y) + 1), curve.pixel(x, y));
        }
    }
    // Row 257 lies within the gap, rows 250 to 263.
    QCOMPARE(both.pixel(10, 2 * 257), color::BtnFace());
}

void RenderTest::axesGoAroundTheWindowsPixelsAndSeedsAreKept()
{
    const QImage plain = Render({ "--seed", "5", "--runs", "2", "--chart", "curve" });
    const QImage framed = Render({ "--seed", "5", "--runs", "2", "--chart", "curve", "--axes" });
    QVERIFY(framed.width() > plain.width() && framed.height() > plain.height());
    // The charts' pixels, untouched, at the margin's corner.
    const QPoint corner(44, 8);
    QCOMPARE(framed.copy(QRect(corner, plain.size())), plain);
    // Numbers left of the chart and below it.
    auto inkIn = [&](QRect area) {
        // Counts dark pixels. QRect's bottom and right are the last row and column inside it,
        // hence <= in both loops.
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += qGray(framed.pixel(x, y)) < 128;
        return ink;
    };
    QVERIFY(inkIn(QRect(0, corner.y(), corner.x(), plain.height())) > 50);
    QVERIFY(inkIn(QRect(corner.x(), corner.y() + plain.height(), plain.width(), framed.height() - corner.y() - plain.height())) > 50);

    const QString out = QString::fromStdString((m_folder->Path() / "render.png").string());
    // Reads the file left by the last Render, the framed one; another call in between would change
    // what is tested.
    QCOMPARE(QImage(out).text(QStringLiteral("Seeds")), QStringLiteral("%1 %2").arg(RunSeeds(5, 2)[0]).arg(RunSeeds(5, 2)[1]));
}

// One neighbour of six is 16.67 %, just above the 16.66 needed. Each step adds three nodes at
// either end: 3, 9, 15 and so on. The 97 others take 97 / 6, rounded up 17 steps, and step 18 adds
// no one.
void RenderTest::aCascadesPictureFollowsItsLevels()
{
    // A ring of 100 with three seeds, one neighbour of six enough: 3 % at
    // step 0, 9 % at step 1, everyone from step 17, settled after 18. The
    // plot spans x 70 … 776 over steps 0 … 18 and y 440 … 40 over 0 … 100 %.
    const QString out = QString::fromStdString((m_folder->Path() / "cascade.png").string());
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(m_folder->Path().string()));
    process.start(QStringLiteral(TOLVANE_CLI),
        { "cascade", "--graph", "ring:100,3", "--entry", "const:16.66", "--seeds", "nodes:0-2", "--plot", out });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QImage picture = QImage(out).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(800, 500));
    // Turns a step and a level into a pixel and looks for blue in the 5 by 5 square around it,
    // which allows for rounding and soft edges. Step 1 at 9 % is x = 70 + 39 = 109, y = 440 - 36 =
    // 404. White and grey have equal blue and red and do not count.
    const auto blueNear = [&](double step, double level) {
        const int x = static_cast<int>(70 + step / 18 * 706), y = static_cast<int>(440 - level * 4);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor colour(picture.pixel(x + dx, y + dy));
                if (colour.blue() > colour.red() + 60)
                    return true;
            }
        return false;
    };
    QVERIFY(blueNear(0, 3));
    QVERIFY(blueNear(1, 9));
    QVERIFY(blueNear(17.5, 100));
    QVERIFY(!blueNear(1, 60));
    // At step 10 the level is 3 + 60 = 63 %, so 20 % is well below the line and has to be empty.
    QVERIFY(!blueNear(10, 20));
}

QTEST_MAIN(RenderTest)
#include "RenderTest.moc"
