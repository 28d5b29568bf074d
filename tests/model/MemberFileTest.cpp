/*
 * Runs four-number records through the member reader and checks the members, row counts and errors
 * that come out. Numbers one and two of a record are the entry and exit of data set 0, three and
 * four those of data set 1. Rules of the text are tested on strings in memory, and those results
 * then serve as the expected values for loads from disk. The disk tests add what only a file can
 * bring: chunked reads, growth after the open, failed opens, locks and leftover descriptors.
 * ListMembers keeps members in reading order, while ParseMembers gives a table to compare as a
 * whole, so two helpers turn a list into pairs or into such a table.
 */
#include "model/Errors.h"
#include "model/DataFile.h"
#include "model/MemberFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tolvane {
namespace {

using Members = std::vector<std::pair<std::int32_t, std::int32_t>>;

Members MembersOf(const MemberList& table)
{
    // Entry m and exit m sit at the same index of two parallel vectors. The pairs keep the reading
    // order, so a comparison also catches members that come out in the wrong order.
    Members members;
    for (std::size_t m = 0; m < table.EntryThreshold.size(); ++m)
        members.emplace_back(table.EntryThreshold[m], table.ExitThreshold[m]);
    return members;
}

MemberTable TableOf(const MemberList& list)
{
    // RowCount is copied rather than taken from the number of members, because a row whose entry
    // is above 100 counts as a row without adding a member.
    MemberTable table;
    table.RowCount = list.RowCount;
    for (std::size_t m = 0; m < list.EntryThreshold.size(); ++m)
        table.Add(list.EntryThreshold[m], list.ExitThreshold[m]);
    return table;
}

// One text and what both data sets must give for it. There is a single rows value because a row
// counts for both sets, even where only one of them gets a member from it.
struct ReadingCase {
    const char* name;
    std::string bytes;
    std::int64_t rows;
    Members set0;
    Members set1;
};

TEST(ParseMembers, FollowsTheReadingRules)
{
    // Some cases worth tracing: 32 zeros followed by 5 make a run of 33 characters, cut after the
    // 32nd, so the numbers are 0, 5, 6 and 7. In "101 5 7 8" the entry 101 gives set 0 nothing,
    // yet set 1 still gets 7 and 8 from that row. The control character text passes its length of
    // 9, as the constructor would otherwise stop at the zero byte, and its literal is split so
    // that the 2 is not taken into the octal escape.
    const ReadingCase cases[] = {
        { "one line per record", "10 20 30 40\n50 60 70 80\n", 2, { { 10, 20 }, { 50, 60 } }, { { 30, 40 }, { 70, 80 } } },
        { "last line without a line break", "10 20 30 40\n1 2 3 4", 2, { { 10, 20 }, { 1, 2 } }, { { 30, 40 }, { 3, 4 } } },
        { "blank content after the last line break adds a row of zeros", "10 20 30 40\n\n \t \n", 2, { { 10, 20 }, { 0, NeverExits } }, { { 30, 40 }, { 0, NeverExits } } },
        { "Ctrl-Z after the last line break is the end", std::string("10 20 30 40\n\x1a junk \n"), 1, { { 10, 20 } }, { { 30, 40 } } },
        { "Ctrl-Z inside a record ends it with zeros", std::string("1 2\x1a 3 4\n"), 1, { { 1, 2 } }, { { 0, NeverExits } } },
        { "empty lines between records make no rows", "1 2 3 4\n\n\r\n\n5 6 7 8\n", 2, { { 1, 2 }, { 5, 6 } }, { { 3, 4 }, { 7, 8 } } },
        { "numbers past the fourth are skipped", "1 2 3 4 5 6\n7 8 9 10\n", 2, { { 1, 2 }, { 7, 8 } }, { { 3, 4 }, { 9, 10 } } },
        { "a record runs over line breaks", "1 2\n3 4 5\n6 7 8 9\n", 2, { { 1, 2 }, { 6, 7 } }, { { 3, 4 }, { 8, 9 } } },
        { "a file ending inside a record fills zeros", "1 2", 1, { { 1, 2 } }, { { 0, NeverExits } } },
        { "CR LF ends a line", "1 2 3 4\r\n5 6 7 8\r\n", 2, { { 1, 2 }, { 5, 6 } }, { { 3, 4 }, { 7, 8 } } },
        { "a lone CR ends no line", "1 2 3 4\r5 6 7 8\r9 9 9 9\r", 1, { { 1, 2 } }, { { 3, 4 } } },
        { "control characters are blanks", std::string("1\0"
                                                       "2\t3\v4\f\n",
                                               9),
            1, { { 1, 2 } }, { { 3, 4 } } },
        { "an entry above 100 takes a row but makes no member", "101 5 7 8\n3 9 250 1\n", 2, { { 3, 9 } }, { { 7, 8 } } },
        { "an exit not above the entry never exits", "40 40 40 39\n", 1, { { 40, NeverExits } }, { { 40, NeverExits } } },
        { "an exit above 100 is kept", "0 101 100 5000\n", 1, { { 0, 101 } }, { { 100, 5000 } } },
        { "negative exit never exits", "5 -1 0 -7\n", 1, { { 5, NeverExits } }, { { 0, NeverExits } } },
        { "a run over 32 characters is two numbers", std::string(32, '0') + "5 6 7\n", 1, { { 0, 5 } }, { { 6, 7 } } },
        { "hexadecimal and signs", "+5 x1F $A 0x0B\n", 1, { { 5, 31 } }, { { 10, 11 } } },
        { "empty file", "", 0, {}, {} },
        { "only blanks", "  \n\t\n", 1, { { 0, NeverExits } }, { { 0, NeverExits } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set0 = ListMembers(c.bytes, 0);
        auto set1 = ListMembers(c.bytes, 1);
        EXPECT_EQ(set0.RowCount, c.rows);
        EXPECT_EQ(set1.RowCount, c.rows);
        EXPECT_EQ(MembersOf(set0), c.set0);
        EXPECT_EQ(MembersOf(set1), c.set1);
        // The counts the curve is built from hold the same members.
        EXPECT_EQ(ParseMembers(c.bytes, 0), TableOf(set0));
        EXPECT_EQ(ParseMembers(c.bytes, 1), TableOf(set1));
    }
}

TEST(ParseMembers, ReadsMoreThanThreeHundredRows)
{
    std::string bytes;
    // The remainder by 101 keeps entries within 0 to 100, so no row loses its member and 1000 rows
    // must give 1000 members. The last one has entry 999 - 9 * 101 = 90.
    for (int row = 0; row < 1000; ++row)
        bytes += std::to_string(row % 101) + " 999 0 0\n";
    auto table = ListMembers(bytes, 0);
    EXPECT_EQ(table.RowCount, 1000);
    // Has to stop the test on failure, since the next check reads index 999.
    ASSERT_EQ(table.MemberCount(), 1000);
    EXPECT_EQ(table.EntryThreshold[999], 999 % 101);
}

TEST(ParseMembers, ReadsPlainNumbersOfEveryWidth)
{
    // Exit values of 1 to 10 digits, a third with leading zeros, each
    // followed by another kind of blank.
    const std::int64_t limits[] = { 9, 99, 999, 9999, 99999, 999999, 9999999, 99999999, 999999999, 2147483647 };
    const char* blanks[] = { " ", "\t", "\n", "\r\n", "  " };
    std::vector<std::int32_t> values;
    std::string bytes;
    std::int64_t state = 7;
    for (int row = 0; row < 600; ++row) {
        // A fixed generator, so that runs repeat. The product needs 64 bits: state stays below
        // 2147483647 but is multiplied by 7919.
        state = (state * 7919 + 13) % 2147483647;
        // The remainder plus 1 lies between 1 and the limit, so an exit is above the entry of 0
        // and is kept as written. In the first row state is 55446, which leaves 6 when divided by
        // 9, so the exit is 7 and the record reads "0 007 0 0".
        const auto exit = static_cast<std::int32_t>(state % limits[row % 10] + 1);
        values.push_back(exit);
        bytes += std::string("0 ") + (row % 3 == 0 ? "00" : "") + std::to_string(exit) + blanks[row % 5] + "0 0\n";
    }
    auto table = ListMembers(bytes, 0);
    ASSERT_EQ(table.MemberCount(), 600);
    EXPECT_EQ(table.ExitThreshold, values);
}

TEST(ParseMembers, NumberFormatErrorsAreError106)
{
    // Several texts go wrong only in the third or fourth number although data set 0 is asked for:
    // all four numbers of a record must convert, whichever set is wanted. The byte order mark has
    // a literal of its own because its last hex escape would otherwise swallow the digit 1.
    const char* broken[] = { "1 2 3 12.5\n", "1 2 1,5 4\n", "1 x 3 4\n", "\xEF\xBB\xBF"
                                                                         "1 2 3 4\n",
        "1 2 3 4\n5 6 7 +\n", "1 2 3 \xff\n" };
    for (const char* bytes : broken) {
        SCOPED_TRACE(bytes);
        const auto error = test::Thrown<InOutError>([&] { ParseMembers(bytes, 0); });
        ASSERT_TRUE(error) << "no error";
        EXPECT_EQ(error->Number(), 106);
        EXPECT_STREQ(error->what(), "入力値が数値ではありません");
    }
}

TEST(ParseMembers, ExtraNumbersOnALineAreNotConverted)
{
    // The rest of a line after the fourth number is skipped unread, junk or not.
    auto table = ListMembers("1 2 3 4 junk 12.5\n", 0);
    EXPECT_EQ(MembersOf(table), (Members { { 1, 2 } }));
}

TEST(ParseMembers, NegativeEntryNamesItsLine)
{
    const std::string bytes = "1 2 3 4\n\n5 6\n-5 9\n";
    const auto error = test::Thrown<NegativeThresholdError>([&] { ParseMembers(bytes, 1); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->Line(), 4);
    EXPECT_STREQ(error->what(), "しきい値が負の値です (4 行目)");
    // The other data set has no negative entry.
    EXPECT_EQ(MembersOf(ListMembers(bytes, 0)), (Members { { 1, 2 }, { 5, 6 } }));
}

TEST(InOutError, MessagesFollowTheTableOnlyForTheirCauses)
{
    using Cause = InOutError::Cause;
    const std::tuple<InOutError, int, const char*> cases[] = {
        { InOutError(Cause::FileNotFound), 2, "ファイルが見つかりません" },
        { InOutError(Cause::PathNotFound), 3, "ファイル名の指定が間違っています" },
        { InOutError(Cause::TooManyOpenFiles), 4, "オープンしたファイルが多すぎます" },
        { InOutError(Cause::AccessDenied), 5, "ファイルへのアクセスが拒否されました" },
        { InOutError(Cause::NumberFormat), 106, "入力値が数値ではありません" },
        { InOutError::Other(InOutError::LockedForWriting), 32, "I/O エラー (32)" },
        // A system number equal to one of the table's keeps its own message:
        // EIO is no denied access, an interrupted call no lack of handles.
        { InOutError::Other(EIO), EIO, "I/O エラー (5)" },
        { InOutError::Other(EINTR), EINTR, "I/O エラー (4)" },
        { InOutError::Other(1), 1, "I/O エラー (1)" },
    };
    for (const auto& [error, number, message] : cases) {
        EXPECT_EQ(error.Number(), number);
        EXPECT_STREQ(error.what(), message) << number;
    }
}

// Gives 0 when no InOutError came, so a load that wrongly succeeds shows up as a mismatch with the
// expected number.
int LoadErrorNumber(const std::filesystem::path& path)
{
    const auto error = test::Thrown<InOutError>([&] { LoadMembersFrom(path, 0); });
    return error ? error->Number() : 0;
}

TEST(LoadMembers, ReadsTheFileInTheCurrentFolder)
{
    test::TempDir dir;
    dir.Write(DataFileName, "10 20 30 40\n");
    // LoadMembers takes a data set but no path, so the folder holding the file must be the current
    // one during the calls.
    test::CurrentDirectory inside(dir.Path());
    EXPECT_EQ(LoadMembers(1), ParseMembers("10 20 30 40\n", 1));
    EXPECT_EQ(LoadMembers(1).Count(30, 40), 1);
}

TEST(LoadMembers, FileMatchesMemoryAcrossChunkBoundaries)
{
    // Well over one read chunk, with numbers of every width so that records,
    // numbers and CR LF pairs straddle the chunk boundaries.
    std::string bytes;
    // The differing remainders vary the line length, which shifts the records against the chunk
    // boundaries. Entries stay below 97, so no row is without a member, and a single digit after $
    // has the same value in hexadecimal.
    for (int row = 0; bytes.size() < 1'100'000; ++row)
        bytes += std::to_string(row % 97) + "  " + std::to_string(row % 1013) + "\t" + std::to_string(row % 7) + " $" + std::to_string(row % 10) + (row % 3 ? "\r\n" : "\n");
    test::TempDir dir;
    auto path = dir.Write("big.txt", bytes);
    for (int dataSet : { 0, 1 }) {
        auto fromFile = LoadMembersFrom(path, dataSet);
        auto fromMemory = ParseMembers(bytes, dataSet);
        EXPECT_EQ(fromFile.RowCount, fromMemory.RowCount);
        EXPECT_EQ(fromFile, fromMemory);
        auto listed = ListMembersFrom(path, dataSet);
        EXPECT_EQ(listed.EntryThreshold, ListMembers(bytes, dataSet).EntryThreshold);
        EXPECT_EQ(TableOf(listed), fromMemory);
    }
}

TEST(LoadMembers, ReadsWhatWasAddedAfterTheOpen)
{
    // The size seen at open (here 0) says nothing about what a read finds.
    test::TempDir dir;
    auto path = dir.Write("tolvane.txt", "");
    DataFile file(path);
    std::string bytes;
    for (int row = 0; row < 5000; ++row)
        bytes += std::to_string(row % 101) + " 999 " + std::to_string(row % 50) + " 60\n";
    // Must fill the same file in place, as the reader already has it open and would not see a new
    // file put under that name.
    dir.Write("tolvane.txt", bytes);
    auto table = ReadMembers(file, 0);
    EXPECT_EQ(table.RowCount, 5000);
    EXPECT_EQ(table, ParseMembers(bytes, 0));
}

TEST(LoadMembers, ReadsAKernelFileAsCatDoes)
{
    // Such files report a size of 0 and hand out their text in one read.
    const std::filesystem::path path = "/proc/sys/vm/swappiness";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty())
        GTEST_SKIP() << path << " cannot be read here";
    auto table = LoadMembersFrom(path, 0);
    EXPECT_EQ(table, ParseMembers(text, 0));
    // The file holds one number; the rest of the record is filled with zeros, which makes one row
    // even if the number is above 100.
    EXPECT_EQ(table.RowCount, 1);
}

TEST(LoadMembers, OpenFailuresHaveTheirNumbers)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    ::mkfifo((dir.Path() / "pipe").c_str(), 0600);
    EXPECT_EQ(LoadErrorNumber(dir.Path() / "missing.txt"), 2);
    // The system reports a missing file and a missing folder with the same ENOENT, yet they must
    // come out as 2 and 3. A regular file used as a folder, as in the next check, counts as a
    // wrong path too.
    EXPECT_EQ(LoadErrorNumber(dir.Path() / "no-such-folder" / "tolvane.txt"), 3);
    EXPECT_EQ(LoadErrorNumber(dir.Write("plain", "1") / "tolvane.txt"), 3);
    // Opening a folder for reading succeeds on Linux and only the read fails, so a successful open
    // does not prove there is a data file.
    EXPECT_EQ(LoadErrorNumber(dir.Path() / "folder"), 5);
    // A FIFO would block a reader for ever; it is refused, not waited on.
    EXPECT_EQ(LoadErrorNumber(dir.Path() / "pipe"), 5);
    // A socket cannot even be opened, and is no data file either.
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir.Path() / "socket").string();
    // sun_path is a short fixed array. Strictly less leaves room for the terminating zero, which
    // copy does not write and which comes from the zeroed address.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(LoadErrorNumber(socketPath), 5);
    ::close(listener);
}

TEST(LoadMembers, UnreadableFileIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, where file permissions do not apply";
    test::TempDir dir;
    auto path = dir.Write("secret.txt", "1 2 3 4\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_EQ(LoadErrorNumber(path), 5);
}

// Linux keeps these two kinds of lock apart on local files, so a check for one does not notice the
// other.
enum class LockKind { Flock,
    RecordLock };

TEST(LoadMembers, FileLockedForWritingIsError32)
{
    test::TempDir dir;
    auto path = dir.Write("tolvane.txt", "1 2 3 4\n");
    for (auto kind : { LockKind::Flock, LockKind::RecordLock }) {
        SCOPED_TRACE(kind == LockKind::Flock ? "flock" : "fcntl");
        // A second open file description conflicts like another process would.
        int writer = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(writer, 0);
        if (kind == LockKind::Flock) {
            ASSERT_EQ(::flock(writer, LOCK_EX), 0);
        } else {
            // Zero start and length cover the whole file, and l_pid must be 0 for this command.
            // The lock belongs to the open file description; a classic F_SETLK lock belongs to the
            // process and would not conflict with a load in the same process.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);
        }
        const auto error = test::Thrown<InOutError>([&] { LoadMembersFrom(path, 0); });
        // Only an expectation, so that writer is still closed on failure; the two checks after it
        // therefore guard against a missing error.
        EXPECT_TRUE(error) << "no error";
        EXPECT_EQ(error ? error->Number() : 0, 32);
        EXPECT_STREQ(error ? error->what() : "", "I/O エラー (32)");
        ::close(writer);
        // Closing writer dropped its lock, so the same file must load now. This shows the lock
        // alone caused the error.
        EXPECT_EQ(LoadMembersFrom(path, 0).MemberCount(), 1);
    }
}

TEST(LoadMembers, LeavesNoDescriptorOpen)
{
    test::TempDir dir;
    auto good = dir.Write("good.txt", "1 2 3 4\n");
    auto bad = dir.Write("bad.txt", "1 2 3 x\n");
    // POSIX hands out the lowest free descriptor number. One left open by either load, the good
    // one or the one that throws midway, would take this number and make the second probe come out
    // higher.
    int before = ::open("/dev/null", O_RDONLY);
    ::close(before);
    LoadMembersFrom(good, 0);
    EXPECT_THROW(LoadMembersFrom(bad, 0), InOutError);
    int after = ::open("/dev/null", O_RDONLY);
    ::close(after);
    EXPECT_EQ(after, before);
}

}
}
