/*
 * Draws on small canvases and compares the result pixel by pixel, mostly as pictures made of
 * characters. Picture turns a Canvas into rows of text, so a failing test can be read as a
 * drawing. The tests set pen, brush and font on the canvas first, since the drawing calls use
 * whatever is set at that moment. Lines also depend on the current position, which MoveTo sets and
 * LineTo moves on.
 */
#include "platform/gui/Canvas.h"

#include <QGuiApplication>
#include <QTest>

using tolvane::Canvas;
namespace color = tolvane::color;

namespace {

// The canvas as rows of characters: '.' for white, '#' for black, 'r' for
// red and '?' for anything else.
QStringList Picture(const Canvas& canvas)
{
    QStringList rows;
    for (int y = 0; y < canvas.Size().height(); ++y) {
        QString row;
        for (int x = 0; x < canvas.Size().width(); ++x) {
            // The order of tests does not matter, as the colours differ; any blended or unexpected
            // colour becomes '?' and so fails a comparison with a picture that has none.
            QRgb pixel = canvas.Pixel(x, y);
            row += pixel == color::White ? '.' : pixel == color::Black ? '#'
                : pixel == color::Red                                  ? 'r'
                                                                       : '?';
        }
        rows << row;
    }
    return rows;
}

}

// Qt Test runs the private slots as test functions, except that lines_data is called to supply the
// rows for lines; the two are tied together by the _data suffix.
class CanvasTest : public QObject {
    Q_OBJECT
private slots:
    void newCanvasHasBlackPenAndWhiteBrush();
    void lines_data();
    void lines();
    void lineMovesThePosition();
    void rectangleOutlinesAndFills();
    void rectangleIsClipped();
    void ellipseIsInscribed();
    void textOutFillsItsBackground();
};

void CanvasTest::newCanvasHasBlackPenAndWhiteBrush()
{
    // On red, so that the white fill shows: a one-pixel black outline.
    Canvas canvas({ 6, 5 }, color::Red);
    // The right and bottom coordinates are left out: 1 to 5 covers pixels 1 to 4, a square of four
    // by four.
    canvas.Rectangle(1, 1, 5, 5);
    QCOMPARE(Picture(canvas), (QStringList {
                                  "rrrrrr",
                                  "r####r",
                                  "r#..#r",
                                  "r#..#r",
                                  "r####r",
                              }));
}

void CanvasTest::lines_data()
{
    // The column names must match the QFETCH names in lines(), and each row must stream its values
    // in this order with these types.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("picture");

    QTest::newRow("horizontal, end pixel left out") << QPoint(1, 1) << QPoint(5, 1) << 1
                                                    << QStringList { "......", ".####.", "......" };
    // The start is drawn and the end is not, in either direction: from 5 to 1 the pixels are 5, 4,
    // 3 and 2.
    QTest::newRow("leftwards") << QPoint(5, 1) << QPoint(1, 1) << 1
                               << QStringList { "......", "..####", "......" };
    QTest::newRow("vertical") << QPoint(1, 0) << QPoint(1, 3) << 1
                              << QStringList { ".#....", ".#....", ".#...." };
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3) << 1
                              << QStringList { "#.....", ".#....", "..#..." };
    // At x = 1 the exact y is 0.5 and becomes 1; at x = 3 it is 1.5 and becomes 2.
    QTest::newRow("0-45, ties to the larger y") << QPoint(0, 0) << QPoint(4, 2) << 1
                                                << QStringList { "#.....", ".##...", "...#.." };
    QTest::newRow("zero length draws nothing") << QPoint(2, 1) << QPoint(2, 1) << 1
                                               << QStringList { "......", "......", "......" };
    // Each pixel of the thin line, 1 to 3, grows by one to the right and one down, which gives
    // columns 1 to 4 in two rows.
    QTest::newRow("width 2 reaches right and down") << QPoint(1, 0) << QPoint(4, 0) << 2
                                                    << QStringList { ".####.", ".####.", "......" };
    QTest::newRow("width 2 vertical") << QPoint(0, 0) << QPoint(0, 2) << 2
                                      << QStringList { "##....", "##....", "##...." };
    QTest::newRow("clipped at the edge") << QPoint(-3, 2) << QPoint(9, 2) << 1
                                         << QStringList { "......", "......", "######" };
}

void CanvasTest::lines()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, width);
    QFETCH(QStringList, picture);

    Canvas canvas({ 6, 3 });
    // Set before LineTo, which draws with the pen as it is then.
    canvas.pen.width = width;
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    QCOMPARE(Picture(canvas), picture);
}

void CanvasTest::lineMovesThePosition()
{
    Canvas canvas({ 6, 3 });
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    canvas.LineTo(3, 2);
    QCOMPARE(canvas.Position(), QPoint(3, 2));
    // The corner is drawn once, by the second line; the last end is not drawn.
    QCOMPARE(Picture(canvas), (QStringList { "####..", "...#..", "......" }));
}

void CanvasTest::rectangleOutlinesAndFills()
{
    Canvas canvas({ 7, 6 });
    canvas.brush.color = color::Red;
    // Five columns by four rows; the one-pixel outline takes the border and leaves three by two
    // for the brush.
    canvas.Rectangle(1, 1, 6, 5);
    QCOMPARE(Picture(canvas), (QStringList {
                                  ".......",
                                  ".#####.",
                                  ".#rrr#.",
                                  ".#rrr#.",
                                  ".#####.",
                                  ".......",
                              }));
}

void CanvasTest::rectangleIsClipped()
{
    Canvas canvas({ 3, 2 });
    canvas.pen.color = color::Red;
    canvas.brush.color = color::Red;
    // Far larger than the canvas: only the top and left edges and part of the inside are visible,
    // and pen and brush are both red, so every pixel must be red.
    canvas.Rectangle(0, 0, 585, 586);
    QCOMPARE(Picture(canvas), (QStringList { "rrr", "rrr" }));
}

void CanvasTest::ellipseIsInscribed()
{
    Canvas canvas({ 6, 6 });
    canvas.brush.color = color::Red;
    // The bounds follow the rectangle's rule, pixels 1 to 4 each way, and the four corners of that
    // box stay white.
    canvas.Ellipse(1, 1, 5, 5);
    QCOMPARE(Picture(canvas), (QStringList {
                                  "......",
                                  "..##..",
                                  ".#rr#.",
                                  ".#rr#.",
                                  "..##..",
                                  "......",
                              }));
}

void CanvasTest::textOutFillsItsBackground()
{
    Canvas canvas({ 120, 30 });
    canvas.brush.color = color::Red;
    canvas.font.family = QStringLiteral("DejaVu Sans");
    canvas.font.pixelSize = 15;
    canvas.font.color = color::Black;
    canvas.TextOut(10, 5, QStringLiteral("Hi"));

    // The point given to TextOut is the top-left corner of the filled box, so the pixels just left
    // of it and just above it keep the canvas colour.
    QCOMPARE(canvas.Pixel(10, 5), color::Red);  // the top-left corner of the text box
    QCOMPARE(canvas.Pixel(9, 5), color::White);
    QCOMPARE(canvas.Pixel(10, 4), color::White);
    // Black pixels are counted rather than compared with a picture, since the exact shapes depend
    // on the font that is found.
    int ink = 0;
    for (int y = 5; y < 25; ++y)
        for (int x = 10; x < 40; ++x)
            ink += canvas.Pixel(x, y) == color::Black;
    QVERIFY(ink > 10);
    // Text is not smoothed: only the brush and the font colour appear.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            QVERIFY(canvas.Pixel(x, y) == color::White || canvas.Pixel(x, y) == color::Red || canvas.Pixel(x, y) == color::Black);
}

// QTEST_MAIN creates the application object before the tests run, which Qt needs for drawing text.
// The moc file is included because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(CanvasTest)
#include "CanvasTest.moc"
