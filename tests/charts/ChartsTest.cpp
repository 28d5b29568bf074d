#include "charts/Charts.h"
#include "charts/LiveCharts.h"
#include "charts/ScanPlot.h"
#include "tests/support/Members.h"

#include "model/MemberFile.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Style.h"

#include <QApplication>
#include <QTest>

using namespace tolvane;

namespace {

constexpr QSize WindowSize { 585, 586 };

Canvas EmptyChart(Chart chart)
{
    Canvas canvas({ ChartWidth, ChartHeight });
    DrawEmptyChart(canvas, chart, WindowSize);
    return canvas;
}

// `entryCount` members from level `entry` on, the rest from level 0.
Curve CurveOf(int memberCount, int entryCount, int entry)
{
    return test::CurveOf({ { entryCount, entry, NeverExits }, { memberCount - entryCount, 0, NeverExits } });
}

}

class ChartsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundsTiesToEven_data();
    void roundsTiesToEven();
    void emptyCurveChart();
    void emptyTimeSeriesChart();
    void emptyChartTwiceIsTheSame();
    void curveRunsFromLevel0To100();
    void curveTiesRoundToEven();
    void liveCurveShowsTheAnalysis();
    void liveFramesKeepNumbersAndLegendsApart();
    void liveCurveCountsCoverNoMarkAndNoCount_data();
    void liveCurveCountsCoverNoMarkAndNoCount();
    void scanOverGraphsShadesTheTheorysWindow();
};

void ChartsTest::initTestCase()
{
    ApplyClassicStyle(*qApp);
    InstallFontSubstitutes();
}

void ChartsTest::roundsTiesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("12.5 down to even") << 12.5 << 12;
    QTest::newRow("37.5 up to even") << 37.5 << 38;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("below half") << 63.49999999999999 << 63;
    QTest::newRow("above half") << 63.590000000000003 << 64;
    QTest::newRow("whole") << 200.0 << 200;
}

void ChartsTest::roundsTiesToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void ChartsTest::emptyCurveChart()
{
    const Canvas canvas = EmptyChart(Chart::ReactionCurve);
    const QRgb window = color::Window();
    // Vertical axis: y 25 … 224 at x 25; (25, 225) is where the diagonal starts.
    QCOMPARE(canvas.Pixel(25, 24), window);
    for (int y = 25; y <= 224; ++y)
        QCOMPARE(canvas.Pixel(25, y), color::Black);
    // Horizontal axis: x 26 … 224 at y 225; its end pixel is left out.
    for (int x = 26; x <= 224; ++x)
        QCOMPARE(canvas.Pixel(x, 225), color::Black);
    // Ticks 3 pixels long every 20 pixels, the last one beyond the axis.
    for (int i = 0; i <= 10; ++i) {
        const int at = 25 + 20 * i;
        QCOMPARE(canvas.Pixel(at, 227), color::Black);
        QCOMPARE(canvas.Pixel(at, 228), window);
        QCOMPARE(canvas.Pixel(23, 250 - at), color::Black);
        QCOMPARE(canvas.Pixel(22, 250 - at), window);
    }
    QCOMPARE(canvas.Pixel(225, 225), color::Black);
    QCOMPARE(canvas.Pixel(226, 225), window);
    // The diagonal, drawn last, from the origin to just short of (225, 25).
    for (int k = 0; k < 200; ++k)
        QCOMPARE(canvas.Pixel(25 + k, 225 - k), color::Navy);
    QCOMPARE(canvas.Pixel(225, 25), window);
    // The title in navy on the window colour at (75, 2).
    int ink = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 75; x < 200; ++x)
            ink += canvas.Pixel(x, y) == color::Navy;
    QVERIFY(ink > 50);
    QCOMPARE(canvas.pen.color, color::Navy);
    QCOMPARE(canvas.brush.color, window);
}

void ChartsTest::emptyTimeSeriesChart()
{
    const Canvas canvas = EmptyChart(Chart::TimeSeries);
    QCOMPARE(canvas.Pixel(25, 100), color::Black);
    QCOMPARE(canvas.Pixel(23, 105), color::Black);      // a tick on the vertical axis
    QCOMPARE(canvas.Pixel(45, 227), color::Window());   // none on the horizontal one
    QCOMPARE(canvas.Pixel(125, 125), color::Window());  // no diagonal
    QCOMPARE(canvas.pen.color, color::Black);
}

void ChartsTest::emptyChartTwiceIsTheSame()
{
    Canvas canvas = EmptyChart(Chart::ReactionCurve);
    const QImage once = canvas.Image();
    canvas.pen.color = color::Red;
    canvas.MoveTo(0, 0);
    canvas.LineTo(250, 250);
    DrawEmptyChart(canvas, Chart::ReactionCurve, WindowSize);
    QCOMPARE(canvas.Image(), once);
}

void ChartsTest::curveRunsFromLevel0To100()
{
    // Nobody at level 0, everybody from level 1 on.
    Canvas canvas = EmptyChart(Chart::ReactionCurve);
    DrawReactionCurve(canvas, CurveOf(4, 4, 1));
    // Level 0 lies on the horizontal axis, in red over the black.
    QCOMPARE(canvas.Pixel(25, 225), color::Red);
    QCOMPARE(canvas.Pixel(26, 226), color::Red);
    // Level 100 at y 25, the top of the vertical axis; the 2-pixel pen reaches x 225.
    QCOMPARE(canvas.Pixel(225, 25), color::Red);
    QCOMPARE(canvas.Pixel(225, 26), color::Red);
    QCOMPARE(canvas.Pixel(226, 25), color::Window());
    QCOMPARE(canvas.pen.width, 1);
    QCOMPARE(canvas.pen.color, color::Window());
}

void ChartsTest::curveTiesRoundToEven()
{
    // 1 of 16 members from level 50 on: 93.75 % below 50, 2 × 93.75 = 187.5 rounds to 188.
    Canvas canvas = EmptyChart(Chart::ReactionCurve);
    DrawReactionCurve(canvas, CurveOf(16, 1, 50));
    QCOMPARE(canvas.Pixel(60, 225 - 188), color::Red);
    QCOMPARE(canvas.Pixel(60, 225 - 188 - 1), color::Window());
    // 15 of 16 from level 50 on: 6.25 % below 50, 12.5 rounds to 12.
    Canvas other = EmptyChart(Chart::ReactionCurve);
    DrawReactionCurve(other, CurveOf(16, 15, 50));
    QCOMPARE(other.Pixel(60, 225 - 12), color::Red);
    QCOMPARE(other.Pixel(60, 225 - 12 - 1), color::Window());
}

void ChartsTest::liveCurveShowsTheAnalysis()
{
    // The cascade without the member at 1: starts 0 and 1 end at 1, the
    // others at 100, with a tipping boundary at 2.
    MemberTable members;
    for (int entry = 0; entry < 100; ++entry)
        members.Add(entry == 1 ? 2 : entry, NeverExits);
    Curve curve {};
    BuildReactionCurve(members, curve);
    const Equilibria equilibria = FindEquilibria(curve);

    QImage image(600, 440, QImage::Format_RGB32);
    QPainter painter(&image);
    const LivePlot plot = DrawLiveFrame(painter, LiveFrame {}, image.size());
    DrawLiveCurve(painter, plot, curve, equilibria, {}, 0);
    painter.end();

    // The band under the axis is coloured by the basin each start belongs to.
    auto bandAt = [&](double level) {
        const QPointF at = plot.At(level + 0.5, 0) + QPointF(0, BasinBandHeight / 2 + 1);
        return image.pixel(at.toPoint());
    };
    QCOMPARE(bandAt(0), bandAt(1));
    QVERIFY(bandAt(1) != bandAt(2));
    QCOMPARE(bandAt(2), bandAt(99));
    // The tipping boundary at 2 is a dark dashed mark above the axis.
    auto darkAbove = [&](double level) {
        int dark = 0;
        const int x = static_cast<int>(plot.At(level, 0).x());
        for (int y = static_cast<int>(plot.At(level, 90).y()); y < static_cast<int>(plot.At(level, 60).y()); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                dark += qGray(image.pixel(x + dx, y)) < 160;
        return dark;
    };
    QVERIFY(darkAbove(2) > 20);
    QCOMPARE(darkAbove(50), 0);
    // The attracting fixed point at 100 is filled with its basin's colour.
    QCOMPARE(image.pixel(plot.At(100, 100).toPoint()), bandAt(50));
}

void ChartsTest::liveCurveCountsCoverNoMarkAndNoCount_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QSize>("size");
    for (const QSize size : { QSize(200, 150), QSize(260, 240), QSize(600, 440) }) {
        const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
        // Every level a fixed point: marks gathered all along the diagonal.
        QTest::newRow(qPrintable("diagonal" + at)) << "diagonal" << size;
        // Fixed points in pairs with a boundary between every pair.
        QTest::newRow(qPrintable("pairs" + at)) << "pairs" << size;
        // A few close points near the top beside close boundaries.
        QTest::newRow(qPrintable("steps" + at)) << "steps" << size;
    }
}

void ChartsTest::liveCurveCountsCoverNoMarkAndNoCount()
{
    QFETCH(QString, shape);
    QFETCH(QSize, size);
    Curve curve {};
    for (int level = 0; level <= 100; ++level) {
        double& next = curve[static_cast<std::size_t>(level)];
        if (shape == "diagonal")
            next = level;
        else if (shape == "pairs")
            next = level % 4 < 2 ? level : (level % 4 == 2 ? level - 1 : level + 1);
        else
            next = level < 90 ? (level < 5 ? 0 : 94) : (level % 2 ? level : 100);
    }
    const Equilibria equilibria = FindEquilibria(curve);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const LivePlot plot = DrawLiveFrame(painter, LiveFrame {}, image.size());
    CurveMarkPlaces placed;
    DrawLiveCurve(painter, plot, curve, equilibria, {}, 0, &placed);
    painter.end();
    QVERIFY(!placed.marks.empty());
    // A small chart may have no room for any count in a crowded corner; a
    // large one has.
    if (size.width() >= 600)
        QVERIFY(!placed.counts.empty());
    for (std::size_t i = 0; i < placed.counts.size(); ++i) {
        const QRectF& count = placed.counts[i];
        QVERIFY(plot.Area().contains(count));
        for (const QRectF& mark : placed.marks)
            QVERIFY2(!count.intersects(mark), qPrintable(QStringLiteral("count %1 on a mark").arg(i)));
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(!count.intersects(placed.counts[j]), qPrintable(QStringLiteral("counts %1 and %2 overlap").arg(j).arg(i)));
    }
}

void ChartsTest::liveFramesKeepNumbersAndLegendsApart()
{
    // At every size a window can give a chart (200 x 150 at the least, twice
    // that in presentation mode):
    // no two tick numbers touch (they once ran together as "0 102030…"),
    // and the legend stands inside the chart and above the plot.
    LiveFrame curve { QStringLiteral("Reaction curve"), QStringLiteral("level taking part (%) - click to start a run"), QStringLiteral("next") };
    curve.legend = CurveLegend(QStringLiteral("attracting"), QStringLiteral("isolated"), QStringLiteral("unreached"), QStringLiteral("tipping"),
        QStringLiteral("basin"));
    LiveFrame members { QStringLiteral("Where runs from nobody settle"), QStringLiteral("Members"), QStringLiteral("level"), 1, 1e6, 1, 100 };
    members.logX = true;
    LiveFrame spread { QStringLiteral("Strip"), QStringLiteral("spread"), QStringLiteral("level"), -50, 200, 0.5, 100 };
    // A long title and a long legend entry wrap where they do not fit: never
    // shortened while each word fits.
    LiveFrame strip { QStringLiteral("Global cascades: 1000 networks a value"), QStringLiteral("mean degree (Z)"), QStringLiteral("networks (%)"), 0.5, 10, 1, 100 };
    strip.legend = { { LegendEntry::Mark::DashedLine, QColor(120, 40, 150), QStringLiteral("theory's final level: 94.06 %") },
        { LegendEntry::Mark::Line, QColor(30, 60, 200), QStringLiteral("now") } };
    for (LiveFrame frame : { curve, members, spread, strip }) {
        for (double scale : { 1.0, 1.6 }) {
            frame.scale = scale;
            for (int width = static_cast<int>(200 * std::max(1.0, scale * 1.25)); width <= 2000; width += 37) {
                const QSize size(width, width * 3 / 4);
                const LivePlot plot(frame, size);
                const auto labels = plot.XTickLabels();
                QVERIFY(labels.size() >= 2);
                for (std::size_t i = 1; i < labels.size(); ++i)
                    QVERIFY2(labels[i - 1].right() + 2 <= labels[i].left(), qPrintable(QStringLiteral("%1 at width %2").arg(frame.title).arg(width)));
                const auto ys = plot.YTicks();
                QVERIFY(ys.size() >= 2);
                QVERIFY(plot.At(0, ys[0]).y() - plot.At(0, ys[1]).y() >= QFontMetricsF(LiveFont(scale)).height());
                QVERIFY2(!plot.TitleElided(), qPrintable(QStringLiteral("%1 shortened at width %2").arg(frame.title).arg(width)));
                QCOMPARE(plot.TitleLines().join(QLatin1Char(' ')), frame.title);
                QCOMPARE(plot.XTitleLines().join(QLatin1Char(' ')), frame.xTitle);
                for (const QRectF& entry : plot.LegendRects()) {
                    QVERIFY2(entry.left() >= 0 && entry.right() <= width, qPrintable(QStringLiteral("legend cut at width %1").arg(width)));
                    QVERIFY(entry.bottom() <= plot.Area().top());
                }
            }
        }
    }
}

void ChartsTest::scanOverGraphsShadesTheTheorysWindow()
{
    // Values 0 … 4; the theory allows cascades at 2 and 3 only; global
    // cascades in none of the runs except at 2. The plot spans x 70 … 776 and
    // y 62 … 440 (a legend row above it): value v is at x = 70 + v · 176.5.
    std::vector<ScanPoint> points;
    for (int value = 0; value <= 4; ++value) {
        ScanPoint point { static_cast<double>(value), {}, {}, {}, { { 0, 1.0 } } };
        point.global = value == 2 ? 1.0 : 0.0;
        point.theoryPossible = value == 2 || value == 3;
        point.theoryFinal = 90.0;
        points.push_back(point);
    }
    const QImage picture = DrawScanPlot(points, points.size(), QStringLiteral("Z"), QStringLiteral("graphs"), 1);
    const auto at = [&](double value, double level) { return QColor(picture.pixel(static_cast<int>(70 + value * 176.5), static_cast<int>(440 - level * 3.78))); };
    // Shaded from halfway between 1 and 2 to halfway between 3 and 4, at a
    // height where no line runs.
    const QColor window(205, 235, 205);
    QCOMPARE(at(2.6, 45), window);
    QCOMPARE(at(1.6, 45), window);
    QVERIFY(at(1.4, 45) != window);
    QVERIFY(at(3.6, 45) != window);
    // The share of global cascades climbs to 100 % at 2: green at the top.
    const QColor top = at(2, 100);
    QVERIFY(top.green() > top.red() + 40 && top.green() > top.blue() + 40);
    // The window as computed (1.8 … 3.2): shaded at its own edges, and the
    // theory's level does not ramp from 3 (inside) to 4 (outside).
    const QImage exact = DrawScanPlot(points, points.size(), QStringLiteral("Z"), QStringLiteral("graphs"), 1, std::pair { 1.8, 3.2 });
    const auto exactAt = [&](double value, double level) { return QColor(exact.pixel(static_cast<int>(70 + value * 176.5), static_cast<int>(440 - level * 3.78))); };
    QCOMPARE(exactAt(1.85, 45), window);
    QCOMPARE(exactAt(3.15, 45), window);
    QVERIFY(exactAt(1.75, 45) != window);
    QVERIFY(exactAt(3.25, 45) != window);
    // Between 3 and 4 at the theory's 90 % (outside it is 90 too here, so a
    // ramp would be a flat dashed line): no purple there.
    int theoryInk = 0;
    for (int x = static_cast<int>(70 + 3.3 * 176.5); x < static_cast<int>(70 + 3.7 * 176.5); ++x) {
        const QColor ink(exact.pixel(x, static_cast<int>(440 - 90 * 3.78)));
        theoryInk += ink.red() > 90 && ink.blue() > 110 && ink.green() < 90;
    }
    QCOMPARE(theoryInk, 0);
    // Without graph columns, no legend row and no shading: the old picture.
    std::vector<ScanPoint> plain { { 0, {}, {}, {}, { { 0, 1.0 } } }, { 4, {}, {}, {}, { { 0, 1.0 } } } };
    const QImage old = DrawScanPlot(plain, 2, QStringLiteral("Z"), QStringLiteral("plain"), 1);
    int shaded = 0;
    for (int y = 0; y < old.height(); ++y)
        for (int x = 0; x < old.width(); ++x)
            shaded += QColor(old.pixel(x, y)) == window;
    QCOMPARE(shaded, 0);
}

QTEST_MAIN(ChartsTest)
#include "ChartsTest.moc"
