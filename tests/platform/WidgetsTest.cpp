// The desktop pieces of the platform layer: application object, picture
// button and calendar.

#include "platform/widgets/Application.h"
#include "platform/widgets/Calendar.h"
#include "platform/gui/Glyphs.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/Style.h"

#include <QApplication>
#include <QTest>

#include <stdexcept>

using namespace tolvane;

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it fills the table from which the slot of the same name runs once per row.
class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void titleFromExecutable_data();
    void titleFromExecutable();
    void errorsLeavingAHandlerAreReported();
    void glyphCellsCutOutTheirBottomLeftColour();
    void buttonShowsTheCellOfItsState();
    void pressedButtonShiftsItsPicture();
    void calendarShowsTodayWithSundayFirst();
};

// Runs once before the other slots, so the widgets they build already have the classic style and
// palette.
void WidgetsTest::initTestCase()
{
    ApplyClassicStyle(*qApp);
}

// The title is the file name after the last slash, cut at its first dot, with all but the first
// character in lower case. "C:/Sim/TolVane.sim.exe" becomes "TolVane" and then "Tolvane";
// ".hidden" leaves nothing before the dot and gives an empty title.
void WidgetsTest::titleFromExecutable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/tolvane"
                           << "tolvane";
    QTest::newRow("first character kept, rest lower case") << "/opt/TOLVANE"
                                                           << "Tolvane";
    QTest::newRow("everything from the first dot") << "C:/Sim/TolVane.sim.exe"
                                                   << "Tolvane";
    QTest::newRow("dots in folders do not count") << "/home/a.b/x.y/tolvane"
                                                  << "tolvane";
    QTest::newRow("non-ASCII") << "/tmp/ÄRGER.bin"
                               << "Ärger";
    QTest::newRow("starts with a dot") << "/tmp/.hidden"
                                       << "";
}

void WidgetsTest::titleFromExecutable()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromExecutable(path), title);
}

void WidgetsTest::errorsLeavingAHandlerAreReported()
{
    Application application(QStringLiteral("/usr/local/bin/Tolvane"));
    QStringList shown;
    application.SetErrorReporter([&](const QString& caption, const QString& text) { shown << caption << text; });

    bool after = false;
    // The first text comes back with a full stop added, while the second, ending in a bracket, is
    // reported unchanged. The third handler shows that calls still run after earlier ones have
    // thrown.
    application.RunHandler([] { throw std::runtime_error("ファイルが見つかりません"); });
    application.RunHandler([] { throw std::runtime_error("I/O エラー (32)"); });
    application.RunHandler([&] { after = true; });

    QCOMPARE(shown, (QStringList { "Tolvane", "ファイルが見つかりません.", "Tolvane", "I/O エラー (32)" }));
    QVERIFY(after);
}

void WidgetsTest::glyphCellsCutOutTheirBottomLeftColour()
{
    const QImage glyph = CheckGlyph();
    QCOMPARE(glyph.size(), QSize(36, 18));
    // A glyph holds two cells of 18 by 18 side by side, so x 18 starts the second. The mask drops
    // the alpha byte and leaves only the colour to compare.
    QCOMPARE(glyph.pixel(0, 17) & 0xffffffu, 0x7f7f00u);  // olive key in both cells
    QCOMPARE(glyph.pixel(18, 17) & 0xffffffu, 0x7f7f00u);

    const QImage enabled = GlyphCell(glyph, 0).toImage();
    QCOMPARE(enabled.size(), QSize(18, 18));
    // The key colour is taken from the cell's bottom-left pixel, (0, 17), which must come out
    // fully transparent.
    QCOMPARE(qAlpha(enabled.pixel(0, 17)), 0);
    int opaque = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            opaque += qAlpha(enabled.pixel(x, y)) == 255;
    QVERIFY(opaque > 30);  // the tick itself stays
    QCOMPARE(DoorGlyph().size(), QSize(36, 18));
}

namespace {

// Columns of a grabbed button in which the enabled tick's dark green shows.
QList<int> DarkGreenColumns(QWidget& widget)
{
    // Grabbing renders the widget into a pixmap, so the button need not be shown.
    const QImage image = widget.grab().toImage();
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xffffffu) == 0x007f00u) {
                // Leaving the inner loop at the first match lists each column once, from left to
                // right, so first() is the picture's left edge.
                columns << x;
                break;
            }
    return columns;
}

}

void WidgetsTest::buttonShowsTheCellOfItsState()
{
    PictureButton button(QStringLiteral("Sim"), CheckGlyph(), nullptr);
    button.resize(76, 25);
    QVERIFY(!DarkGreenColumns(button).isEmpty());
    // The disabled button must switch to the second cell, which has none of the tick's dark green.
    button.setEnabled(false);
    QVERIFY(DarkGreenColumns(button).isEmpty());
}

void WidgetsTest::pressedButtonShiftsItsPicture()
{
    PictureButton button(QStringLiteral("Curve"), CheckGlyph(), nullptr);
    button.resize(76, 25);
    const QList<int> up = DarkGreenColumns(button);
    // Sets the pressed look directly, without a mouse event, so that both grabs differ only in
    // this state.
    button.setDown(true);
    const QList<int> down = DarkGreenColumns(button);
    QVERIFY(!up.isEmpty());
    QCOMPARE(down.first(), up.first() + 1);
}

void WidgetsTest::calendarShowsTodayWithSundayFirst()
{
    // The default locale is set before each calendar is built, so the day names don't depend on
    // the machine running the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Calendar calendar(nullptr, QDate(2026, 12, 15));
    calendar.resize(182, 96);
    QCOMPARE(calendar.DayNames().first(), QStringLiteral("Sun"));
    QCOMPARE(calendar.DayNames().last(), QStringLiteral("Sat"));

    // 1 December 2026 is a Tuesday, so the 15th stands in the third week row,
    // third column; its cell is highlighted in the classic navy.
    const QImage image = calendar.grab().toImage();
    const QRgb highlight = ClassicPalette().color(QPalette::Active, QPalette::Highlight).rgb();
    // Cells are 182 / 7 = 26 wide, and row 0 holds the day names. Column 2 and row 3 give the
    // pixel (53, 42), just inside the cell's corner and away from its number. The next check looks
    // one column to the right, at the 16th.
    QCOMPARE(image.pixel(2 * 182 / 7 + 1, 3 * 96 / 7 + 1), highlight);
    QVERIFY(image.pixel(3 * 182 / 7 + 1, 3 * 96 / 7 + 1) != highlight);

    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    Calendar japanese(nullptr, QDate(2026, 12, 15));
    QCOMPARE(japanese.DayNames().first(), QStringLiteral("日"));
    QLocale::setDefault(QLocale::system());
}

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
