// Files a user can meet that cannot be used: the window shows the right
// message, and the next Curve on a good file works.

#include "window/Form1.h"

#include "model/ReactionCurve.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Style.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>

using namespace tolvane;

namespace {

// Two members, one from level 0 and one from level 50, so the curve is 50 at level 49, where only
// the first is in.
constexpr const char* GoodPopulation = "0 999 0 0\n50 999 0 0\n";
constexpr std::size_t HundredMegabytes = 100u << 20;

// Writes `size` bytes of `pattern`, repeated, without holding them all in memory.
void WriteRepeated(const std::filesystem::path& path, std::string_view pattern, std::size_t size)
{
    // The block is made of whole patterns and reaches at least 1 MiB, so the pattern runs on
    // unbroken from block to block. The last write is cut to give exactly `size` bytes. An empty
    // pattern would never fill the block.
    std::string block;
    while (block.size() < (1u << 20))
        block += pattern;
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < size; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
}

long PeakKilobytes()
{
    // On Linux this is the peak resident size in kilobytes. It never falls, so a caller must
    // compare two readings.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

enum class Case { Vanished,
    LockedForWriting,
    Folder,
    Unreadable,
    Junk,
    Blanks,
    Garbage,
    LongLine };

}

// Lets the enum travel through the test table as a QVariant, from addColumn to QFETCH.
Q_DECLARE_METATYPE(Case)

class FailurePathsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void badFiles_data();
    void badFiles();

private:
    std::filesystem::path DataFile() const { return m_window.folder->Path() / "tolvane.txt"; }
    // A real click takes the same path as the user's, so errors end up in the fixture's reports.
    void Curve() { QTest::mouseClick(m_window.form->CurveBtn, Qt::LeftButton); }

    test::WindowFixture m_window;
};

// Runs before each row of the table, not just once, so every case starts with a new folder, window
// and empty reports.
void FailurePathsTest::init()
{
    m_window.Start();
}

void FailurePathsTest::cleanup()
{
    m_window.Stop();
}

void FailurePathsTest::badFiles_data()
{
    QTest::addColumn<Case>("kind");
    QTest::addColumn<QString>("message");  // empty: the file is fine after all
    QTest::newRow("file vanishes between two presses") << Case::Vanished << "ファイルが見つかりません.";
    QTest::newRow("locked for writing by another program") << Case::LockedForWriting << "I/O エラー (32)";
    QTest::newRow("a folder named tolvane.txt") << Case::Folder << "ファイルへのアクセスが拒否されました.";
    QTest::newRow("no read permission") << Case::Unreadable << "ファイルへのアクセスが拒否されました.";
    QTest::newRow("junk after 100 MB of good records") << Case::Junk << "入力値が数値ではありません.";
    QTest::newRow("100 MB of blanks") << Case::Blanks << "";
    QTest::newRow("binary garbage") << Case::Garbage << "入力値が数値ではありません.";
    QTest::newRow("a line of 10 MB") << Case::LongLine << "";
}

void FailurePathsTest::badFiles()
{
    QFETCH(Case, kind);
    QFETCH(QString, message);

    // Stays -1 except in the locked case, where it holds the lock during the Curve press.
    int writer = -1;
    switch (kind) {
    case Case::Vanished:
        m_window.folder->Write("tolvane.txt", GoodPopulation);
        Curve();
        QVERIFY(m_window.reports.isEmpty());
        std::filesystem::remove(DataFile());
        break;
    case Case::LockedForWriting:
        m_window.folder->Write("tolvane.txt", GoodPopulation);
        // The lock belongs to this open file, not to the process, so a second open in the same
        // process meets it as another program's would.
        writer = ::open(DataFile().c_str(), O_RDWR | O_CLOEXEC);
        QVERIFY(writer >= 0);
        QCOMPARE(::flock(writer, LOCK_EX), 0);
        break;
    case Case::Folder:
        std::filesystem::create_directory(DataFile());
        break;
    case Case::Unreadable:
        if (::geteuid() == 0)
            QSKIP("running as root, where file permissions do not apply");
        m_window.folder->Write("tolvane.txt", GoodPopulation);
        std::filesystem::permissions(DataFile(), std::filesystem::perms::none);
        break;
    case Case::Junk: {
        // Good records all the way, the junk at the end: the reader must read
        // through all of it to find the fault.
        WriteRepeated(DataFile(), "10 999 20 60\n", HundredMegabytes);
        // 100 MiB is not a multiple of the 13-byte record: the last one is cut after "10 ", so the
        // junk lands as the second value of that line.
        std::ofstream(DataFile(), std::ios::binary | std::ios::app) << "junk!\n";
        break;
    }
    case Case::Blanks:
        WriteRepeated(DataFile(), "  \t \r\n", HundredMegabytes);
        break;
    case Case::Garbage: {
        std::string bytes;
        // The fixed start makes the same 65536 bytes on every run. The unsigned state wraps at 32
        // bits, and its top byte is the one used.
        std::uint32_t state = 1;
        for (int i = 0; i < 65536; ++i) {
            state = state * 1664525u + 1013904223u;
            bytes += static_cast<char>(state >> 24);
        }
        bytes[0] = 'G';  // garbage from its first byte on
        m_window.folder->Write("tolvane.txt", bytes);
        break;
    }
    case Case::LongLine: {
        std::string line = "10 20 30 40";
        while (line.size() < (10u << 20))
            line += " x7";
        // The second, ordinary line shows that reading picks up again after the long one.
        m_window.folder->Write("tolvane.txt", line + "\n50 60 70 80\n");
        break;
    }
    }

    // Read after the file is prepared, so memory used to build it doesn't count as growth from
    // Curve.
    const long peakBefore = PeakKilobytes();
    Curve();
    const long grownKilobytes = PeakKilobytes() - peakBefore;
    // Releases the lock before the checks, since a failed check returns from the function at once.
    if (writer >= 0)
        ::close(writer);

    if (message.isEmpty()) {
        QVERIFY2(m_window.reports.isEmpty(), qPrintable(m_window.reports.join('\n')));
        QVERIFY(m_window.form->SimBtn->isEnabled());
    } else {
        QCOMPARE(m_window.reports, QStringList { "tolvane: " + message });
    }
    // Reading never holds a large file in memory.
    QVERIFY2(grownKilobytes < 32 * 1024, qPrintable(QString::number(grownKilobytes)));
    if (kind == Case::Blanks) {
        QCOMPARE(ReactionCurve[0], 100.0);  // one row of zeros: one member, always in
    }
    if (kind == Case::LongLine) {
        // Members 10 … 20 and 50 … 60: the rest of the long line was skipped.
        QCOMPARE(ReactionCurve[10], 50.0);
        // The end level is exclusive: the first member is already out at 20 and the second comes
        // in only at 50.
        QCOMPARE(ReactionCurve[20], 0.0);
        QCOMPARE(ReactionCurve[50], 50.0);
    }

    // The program goes on: a good file now works.
    m_window.reports.clear();
    // The path may be a folder, an unreadable file or already gone; remove_all copes with each of
    // these.
    std::filesystem::remove_all(DataFile());
    m_window.folder->Write("tolvane.txt", GoodPopulation);
    Curve();
    QVERIFY2(m_window.reports.isEmpty(), qPrintable(m_window.reports.join('\n')));
    QCOMPARE(ReactionCurve[49], 50.0);
    QVERIFY(m_window.form->SimBtn->isEnabled());
    // Only the end is compared, because cases whose earlier press succeeded have already logged
    // the same line.
    QVERIFY(m_window.form->Memo1->toPlainText().endsWith("Drawing Reaction Curve finished."));
}

QTEST_MAIN(FailurePathsTest)
#include "FailurePathsTest.moc"
