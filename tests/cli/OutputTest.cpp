// Where the companion's output goes: every kind of thing at an output path,
// and standard output that fails. Nothing at a path changes unless the
// command was asked to replace it, and no failure is reported as success.

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// No byte here is zero, so a plain literal will do. The chunks below hold zero bytes and need
// their lengths given: length, type, 13 data bytes and checksum make 4 + 4 + 13 + 4 = 25 for the
// header, and 4 + 4 + 4 = 12 for the empty end chunk.
const std::string PngHead = "\x89PNG\r\n\x1a\n";
// The smallest frame of a PNG: its signature, a header chunk and the end
// chunk (the image data left out).
const std::string PngFrame = PngHead + std::string("\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xde", 25)
    + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);

// Looks at the eight signature bytes alone. Where a new picture must be told from the old
// PngFrame, the case also asks for more than 100 bytes, as the frame has 8 + 25 + 12 = 45.
bool IsPng(const fs::path& path)
{
    return test::ReadFile(path).starts_with(PngHead);
}

// Finds what an unfinished write would leave behind, by the start of the file name. Subfolders are
// not searched.
std::vector<fs::path> TemporaryFilesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    // With an error code the iterator's constructor does not throw: a folder that cannot be opened
    // gives an empty list.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename().string().starts_with(".tolvane-"))
            found.push_back(entry.path());
    return found;
}

// One row of the table test: prepare sets the scene in a fresh folder, the program runs with --out
// and the path prepare returned, then check looks at what is there. Both functions get the same
// folder, and check has to join the path to it, since prepare returns a relative one.
struct TargetCase {
    const char* name;
    // Puts something at the output path (or not) and returns the path to give.
    std::function<std::string(const test::TempDir&)> prepare;
    std::vector<std::string> arguments;  // after --out PATH
    // In these cases 0 is a file written, 1 a target refused or a write that failed, and 2 a name
    // that is not acceptable for a picture.
    int status;
    // The empty string is a demand too: standard error must then be empty.
    const char* message;  // a part of standard error, "" for none
    // What must be at the path afterwards.
    std::function<void(const test::TempDir&, const std::string& path)> check;
};

// Names no input file, so the tests that use it put a tolvane.txt into the working folder first.
const std::vector<std::string> Render { "render", "--seed", "1" };
const std::vector<std::string> Generate { "generate", "--members", "5", "--seed", "1" };

// Works on a copy, so a case that adds --force does not change the shared Render and Generate
// lists.
std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Compares the whole file, so a refusal that had already shortened or rewritten the old content
// would show.
void ExpectContent(const fs::path& path, const std::string& bytes)
{
    EXPECT_EQ(test::ReadFile(path), bytes) << path;
}

// Cases that expect a refusal in spite of --force show what the option does not cover: a wrong
// kind of name, a link to nothing, a pipe, a folder.
TEST(OutputTargets, OnlyWhatMayBeReplacedIsReplaced)
{
    // Without --force, render replaces a file that has the frame of a PNG; the signature followed
    // by other text is not enough. The last case uses a name of 251 + 4 = 255 bytes, the longest
    // that common Linux file systems take, so a temporary name made by adding to the target's name
    // would not fit.
    const TargetCase cases[] = {
        { "a new file", [](auto&) { return std::string("new.txt"); }, Generate, 0, "",
            [](auto& dir, auto& path) { EXPECT_TRUE(test::ReadFile(dir.Path() / path).starts_with("0 ") || fs::file_size(dir.Path() / path) > 0); } },
        { "a file without --force", [](auto& dir) { dir.Write("data.txt", "precious\n"); return std::string("data.txt"); }, Generate, 1,
            "already exists; --force replaces it", [](auto& dir, auto& path) { ExpectContent(dir.Path() / path, "precious\n"); } },
        { "a private file with --force keeps its mode",
            [](auto& dir) { fs::permissions(dir.Write("data.txt", "old\n"), fs::perms::owner_read | fs::perms::owner_write); return std::string("data.txt"); },
            Join(Generate, { "--force" }), 0, "",
            [](auto& dir, auto& path) {
                // The content must be new while the mode stays owner read and write. A replacement
                // made with default permissions could open a private file to other users.
                EXPECT_NE(test::ReadFile(dir.Path() / path), "old\n");
                EXPECT_EQ(fs::status(dir.Path() / path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            } },
        { "a PNG is replaced by render", [](auto& dir) { dir.Write("old.png", PngFrame); return std::string("old.png"); }, Render, 0, "",
            [](auto& dir, auto& path) { EXPECT_TRUE(IsPng(dir.Path() / path)); EXPECT_GT(fs::file_size(dir.Path() / path), 100u); } },
        { "notes behind a PNG's first eight bytes", [](auto& dir) { dir.Write("old.png", PngHead + "my notes, not a picture\n"); return std::string("old.png"); },
            Render, 1, "is not a PNG picture; --force replaces it",
            [](auto& dir, auto& path) { ExpectContent(dir.Path() / path, PngHead + "my notes, not a picture\n"); } },
        { "the data file is no name for a picture", [](auto& dir) { dir.Write("tolvane.txt", "1 2 3 4\n"); return std::string("tolvane.txt"); },
            Join(Render, { "--force" }), 2, "must be a name ending in .png", [](auto& dir, auto& path) { ExpectContent(dir.Path() / path, "1 2 3 4\n"); } },
        { "a file named .png that is no picture", [](auto& dir) { dir.Write("notes.png", "notes\n"); return std::string("notes.png"); }, Render, 1,
            "is not a PNG picture; --force replaces it", [](auto& dir, auto& path) { ExpectContent(dir.Path() / path, "notes\n"); } },
        { "any file is replaced by render with --force", [](auto& dir) { dir.Write("notes.png", "notes\n"); return std::string("notes.png"); },
            Join(Render, { "--force" }), 0, "", [](auto& dir, auto& path) { EXPECT_TRUE(IsPng(dir.Path() / path)); } },
        { "a link: its target is replaced, the link kept",
            [](auto& dir) { dir.Write("target.txt", "old\n"); fs::create_symlink("target.txt", dir.Path() / "link.txt"); return std::string("link.txt"); },
            Join(Generate, { "--force" }), 0, "",
            [](auto& dir, auto& path) {
                // Renaming a new file over the path would turn the link into a plain file. So the
                // link must survive, still name target.txt, and the new content must be in the
                // target.
                EXPECT_TRUE(fs::is_symlink(dir.Path() / path));
                EXPECT_EQ(fs::read_symlink(dir.Path() / path), "target.txt");
                EXPECT_NE(test::ReadFile(dir.Path() / "target.txt"), "old\n");
            } },
        { "a link to nothing", [](auto& dir) { fs::create_symlink("nowhere.txt", dir.Path() / "link.txt"); return std::string("link.txt"); },
            Join(Generate, { "--force" }), 1, "a link to a file that does not exist",
            [](auto& dir, auto& path) { EXPECT_TRUE(fs::is_symlink(dir.Path() / path)); EXPECT_FALSE(fs::exists(dir.Path() / "nowhere.txt")); } },
        { "a pipe", [](auto& dir) { ::mkfifo((dir.Path() / "pipe.png").c_str(), 0600); return std::string("pipe.png"); }, Join(Render, { "--force" }), 1,
            "it is a pipe", [](auto& dir, auto& path) { EXPECT_TRUE(fs::is_fifo(dir.Path() / path)); } },
        { "a folder", [](auto& dir) { fs::create_directory(dir.Path() / "charts.png"); return std::string("charts.png"); }, Join(Render, { "--force" }), 1,
            "it is a folder", [](auto& dir, auto& path) { EXPECT_TRUE(fs::is_directory(dir.Path() / path)); } },
        { "a missing folder", [](auto&) { return std::string("missing/new.txt"); }, Generate, 1, "cannot create a file in its folder",
            [](auto& dir, auto&) { EXPECT_FALSE(fs::exists(dir.Path() / "missing")); } },
        { "a file name of 255 bytes", [](auto&) { return std::string(251, 'n') + ".png"; }, Render, 0, "",
            [](auto& dir, auto& path) { EXPECT_TRUE(IsPng(dir.Path() / path)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no file of an earlier one can be taken for an existing
        // target.
        test::TempDir dir;
        // Written before prepare runs, so that a case may put its own tolvane.txt in its place, as
        // the one that names the data file as output does.
        dir.Write("tolvane.txt", "10 999 20 60\n30 999 40 50\n");
        const std::string path = c.prepare(dir);
        // The data file may be the output itself; read it before.
        auto outcome = test::RunProgram(dir.Path(), TOLVANE_CLI, Join(c.arguments, { "--out", path }));
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        // Tests the first character, which is the terminating zero for an empty message.
        if (*c.message)
            EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        else
            EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out, "");
        c.check(dir, path);
        // Holds after refusals as well as after successful writes.
        EXPECT_TRUE(TemporaryFilesIn(dir.Path()).empty());
    }
}

// Replacing by rename would put a plain file where the device node was, and later writers to the
// device would fill that file instead.
TEST(OutputTargets, ADeviceIsNeverReplaced)
{
    test::TempDir dir;
    dir.Write("tolvane.txt", "10 999 20 60\n");
    const auto device = dir.Path() / "null.png";
    // On Linux, character device 1, 3 is the null device. Making a node needs a privilege that an
    // ordinary user lacks, hence the skip.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root and a folder that allows devices)";
    // With --force given, the refusal has to come from the kind of file and not from the lack of
    // the option.
    auto outcome = test::RunProgram(dir.Path(), TOLVANE_CLI, Join(Render, { "--force", "--out", device.string() }));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("it is a device"), std::string::npos) << outcome.err;
    EXPECT_TRUE(fs::is_character_file(device));
}

TEST(OutputTargets, AReadOnlyFolderIsAClearError)
{
    // Root may write whatever the permission bits say, so the expected failure would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, where folder permissions do not apply";
    test::TempDir dir;
    fs::create_directory(dir.Path() / "locked");
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it, neither the target nor a temporary one.
    fs::permissions(dir.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    auto outcome = test::RunProgram(dir.Path(), TOLVANE_CLI, Join(Generate, { "--out", "locked/new.txt" }));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("cannot create a file in its folder"), std::string::npos) << outcome.err;
}

// A file that root creates belongs to root, so a replacement through a new file has to be given
// the old owner and group.
TEST(OutputTargets, AnOwnerThatIsNotTheCallersIsKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    test::TempDir dir;
    const auto path = dir.Write("theirs.txt", "old\n");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    auto outcome = test::RunProgram(dir.Path(), TOLVANE_CLI, Join(Generate, { "--force", "--out", "theirs.txt" }));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    struct stat info {};
    // Asks again by path after the run, so it sees whichever file stands there now, the old one or
    // a new one in its place.
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST(OutputTargets, AFullDiskLeavesTheOldFile)
{
    // A 64 KiB file system of its own, in a private mount namespace.
    test::TempDir dir;
    fs::create_directory(dir.Path() / "small");
    // Lies below the mount point and is hidden once the small file system is mounted over it; the
    // script writes the file again inside.
    dir.Write("small/tolvane.txt", "precious\n");
    // Exit 77 tells a failed mount from a finished run. The program's own status goes into a file,
    // and with it the error text, the content and the listing, all outside small, because the
    // mount is gone when the namespace ends. One line per member makes at least 100,000 bytes,
    // more than the 65,536 that fit.
    const std::string script = "mount -t tmpfs -o size=64k none small 2>/dev/null || exit 77; echo 'precious' > small/tolvane.txt; "
        + test::ShellQuoted(TOLVANE_CLI) + " generate --members 100000 --seed 1 --force --out small/tolvane.txt 2>err; echo $? >status; "
        + "cat small/tolvane.txt >content; ls -A small >listing";
    const int raw = std::system(("cd " + test::ShellQuoted(dir.Path().string()) + " && unshare -m sh -c " + test::ShellQuoted(script) + " 2>/dev/null").c_str());
    // The script ends with ls, so any status but 0 here means the setup did not work, not that the
    // program failed.
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root and unshare)";
    EXPECT_EQ(test::ReadFile(dir.Path() / "status"), "1\n");
    EXPECT_NE(test::ReadFile(dir.Path() / "err").find("No space left on device"), std::string::npos) << test::ReadFile(dir.Path() / "err");
    EXPECT_EQ(test::ReadFile(dir.Path() / "content"), "precious\n");
    // ls -A also lists names that start with a dot, so a temporary file left behind would show up
    // here.
    EXPECT_EQ(test::ReadFile(dir.Path() / "listing"), "tolvane.txt\n");
}

// Starts the program with fork and exec, as the test needs the process id to signal it in the
// middle of its write.
TEST(OutputTargets, AnInterruptedWriteLeavesNoTemporaryFile)
{
    test::TempDir dir;
    for (int signal : { SIGTERM, SIGINT, SIGHUP, SIGQUIT }) {
        SCOPED_TRACE(signal);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // In the child, _exit ends the process at once if exec fails, without running the test
        // program's own exit handlers a second time.
        if (child == 0) {
            ::chdir(dir.Path().c_str());
            ::execl(TOLVANE_CLI, "tolvane-cli", "generate", "--members", "3000000", "--seed", "1", "--out", "big.txt", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait for the temporary file to appear, then interrupt the write.
        bool seen = false;
        int raw = 0;
        // Looks about every half millisecond: 120,000 tries of 500 microseconds are at least 60
        // seconds before it gives up.
        for (int tries = 0; tries < 120'000 && !seen; ++tries) {
            // WNOHANG returns 0 while the child runs. Once it returns the child's id the child is
            // reaped, and that id must not be signalled any more, as it may belong to another
            // process.
            if (::waitpid(child, &raw, WNOHANG) == child)
                break;
            seen = !TemporaryFilesIn(dir.Path()).empty();
            if (!seen)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (!seen) {
            fs::remove(dir.Path() / "big.txt");
            GTEST_SKIP() << "the write ended before it could be interrupted";
        }
        ::kill(child, signal);
        ASSERT_EQ(::waitpid(child, &raw, 0), child);
        // Seeing the temporary file does not prove that the write is still going on when the
        // signal arrives, so a normal end is accepted if it was a success.
        if (WIFEXITED(raw)) {
            // The write ended just before the signal came.
            EXPECT_EQ(WEXITSTATUS(raw), 0);
            // The folder is shared by the four signals, and generate without --force refuses an
            // existing file, so a finished one has to go before the next round.
            fs::remove(dir.Path() / "big.txt");
        } else {
            // The program has to die of the signal itself. Cleaning up and then exiting with a
            // number would hide the interruption from the calling shell.
            EXPECT_TRUE(WIFSIGNALED(raw));
            EXPECT_EQ(WTERMSIG(raw), signal);
            EXPECT_FALSE(fs::exists(dir.Path() / "big.txt"));
        }
        // Checked for both endings, a finished write and an interrupted one.
        EXPECT_TRUE(TemporaryFilesIn(dir.Path()).empty());
    }
}

TEST(OutputTargets, AFileSizeLimitIsAFailedWrite)
{
    // Once SIGXFSZ ended the program without a word (status 153) and left
    // its temporary file behind.
    test::TempDir dir;
    dir.Write("tolvane.txt", "precious\n");
    const std::string generate = test::ShellQuoted(TOLVANE_CLI) + " generate --members 100000 --seed 1";
    // The command is shell text and not a list of arguments, because one case needs a redirect.
    struct Case {
        const char* name;
        std::string command;
        const char* message;
    };
    const Case cases[] = {
        { "a new file", generate + " --out big.txt", "tolvane-cli: cannot write big.txt: the write failed (File too large)\n" },
        { "a file replaced", generate + " --force --out tolvane.txt", "tolvane-cli: cannot write tolvane.txt: the write failed (File too large)\n" },
        { "standard output", generate + " >out.txt", "tolvane-cli: cannot write to standard output (File too large)\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is 64 blocks, 32 KiB or 64 KiB depending on whether the shell counts 512 or
        // 1024 bytes to a block; 100,000 lines pass both. Through exec the program takes the
        // shell's place, so the status is its own.
        auto outcome = test::RunProgram(dir.Path(), "/bin/sh", { "-c", "ulimit -f 64; exec " + c.command });
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.message);
        // The target of the first case must not appear half written; in the other cases it was
        // never named.
        EXPECT_FALSE(fs::exists(dir.Path() / "big.txt"));
        EXPECT_EQ(test::ReadFile(dir.Path() / "tolvane.txt"), "precious\n");
        EXPECT_TRUE(TemporaryFilesIn(dir.Path()).empty());
    }
}

TEST(OutputTargets, ALinkDeeperThanAPathCanBeIsFollowed)
{
    // A link in a folder whose full name is longer than PATH_MAX: once a
    // C++ library message ("cannot make canonical path"), now its target is
    // replaced like any other link's.
    test::TempDir dir;
    // Thirty nested names of 200 letters and a slash each make 30 × 201 = 6030 bytes, beyond
    // Linux's PATH_MAX of 4096. The printf prints one d per number from seq. The exit status joins
    // two results: the program's status times ten, plus 1 if the link is gone or the target still
    // holds the old text, so 10 means the program failed with 1 and 1 means a bad replacement.
    const std::string script = "d=$(printf 'd%.0s' $(seq 200)); for i in $(seq 30); do mkdir $d && cd $d || exit 1; done; "
                               "echo old >target.txt; ln -s target.txt link.txt; "
        + test::ShellQuoted(TOLVANE_CLI) + " generate --members 3 --seed 1 --force --out link.txt; status=$?; "
        + "[ -L link.txt ] && ! grep -q old target.txt; found=$?; cd " + test::ShellQuoted(dir.Path().string())
        + " && rm -rf d*; exit $((status * 10 + found))";
    // bash, whose cd takes one folder at a time past PATH_MAX.
    auto outcome = test::RunProgram(dir.Path(), "/bin/bash", { "-c", script });
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
}

// The redirect is shell text put after the command. The sigpipe field sets how the program starts
// out: under the default action a write to a closed pipe would kill it, while with the signal
// ignored the write fails and the program can report it.
struct StdoutCase {
    const char* name;
    std::string redirect;
    test::Sigpipe sigpipe;
    const char* line;
};

TEST(StandardOutput, AFailedWriteIsNeverSuccess)
{
    // Well past the buffer of the C library, so that the failure comes from a
    // write made during the run, not only at the end.
    const std::vector<std::string> arguments { "generate", "--members", "100000", "--seed", "1" };
    const StdoutCase cases[] = {
        { "a full device", ">/dev/full", test::Sigpipe::Default, "tolvane-cli: cannot write to standard output (No space left on device)\n" },
        { "a closed output", ">&-", test::Sigpipe::Default, "tolvane-cli: cannot write to standard output (Bad file descriptor)\n" },
        { "a broken pipe with SIGPIPE ignored", "| head -c 10 >/dev/null", test::Sigpipe::Ignored, "tolvane-cli: standard output was closed before everything was written\n" },
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One folder serves all cases, as their output goes to a device, a closed descriptor or a
        // pipe and leaves no file.
        auto outcome = test::RunProgram(dir.Path(), TOLVANE_CLI, arguments, c.redirect, c.sigpipe);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.line);
    }
    // Small outputs fail the same way, when the buffer is flushed at the end.
    auto small = test::RunProgram(dir.Path(), TOLVANE_CLI, { "--version" }, ">/dev/full");
    EXPECT_EQ(small.status, 1);
    EXPECT_NE(small.err.find("No space left on device"), std::string::npos);
}

TEST(StandardOutput, DashIsStandardOutput)
{
    test::TempDir dir;
    dir.Write("tolvane.txt", "10 999 20 60\n");
    auto picture = test::RunProgram(dir.Path(), TOLVANE_CLI, { "render", "--seed", "1", "--out", "-" });
    EXPECT_EQ(picture.status, 0) << picture.err;
    // The picture's bytes must come first, with no message or other text before them on the same
    // stream.
    EXPECT_TRUE(picture.out.starts_with(PngHead));
    auto data = test::RunProgram(dir.Path(), TOLVANE_CLI, { "generate", "--members", "2", "--seed", "1", "--out", "-" });
    EXPECT_EQ(data.status, 0) << data.err;
    EXPECT_EQ(test::Lines(data.out).size(), 2u);
    // The dash must not be taken as a file name as well.
    EXPECT_FALSE(fs::exists(dir.Path() / "-"));
}

// Runs the drawing program on its own, with its input on standard input. Refused input gives
// status 1, a malformed call 2, and either way standard error is a single line.
TEST(DrawingProgram, BadInputIsOneLineAndStatus1)
{
    // Once its usage line and status 2, with lines past the 101 values ignored.
    const fs::path render = fs::path(TOLVANE_CLI).parent_path() / "tolvane-render";
    std::string curve;
    for (int level = 0; level <= 100; ++level)
        curve += std::to_string(level) + "\n";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        int status;
        const char* message;
    };
    const Case cases[] = {
        { "a good curve", { "--scale", "1", "--chart", "both" }, curve, 0, "" },
        { "a line too many", { "--scale", "1", "--chart", "both" }, curve + "7\n", 1, "tolvane-render: line 102 of the input: more lines than expected\n" },
        { "a short curve", { "--scale", "1", "--chart", "both" }, "1\n2\n", 1, "tolvane-render: the input ends after 2 of the curve's 101 values\n" },
        { "a bad value", { "--scale", "1", "--chart", "both" }, "1\nx\n", 1, "tolvane-render: line 2 of the input: not a percentage 0 … 100\n" },
        { "a bad scan point", { "--scan-plot" }, "S\ntitle\n1\n5\t-\t-\t-\t101:1\n", 1,
            "tolvane-render: line 4 of the input: not LEVEL:SHARE with a level 0 … 100 and a share 0 … 1\n" },
        { "a scan over graphs", { "--scan-plot" }, "Z\ntitle\n2\n1\t-\t-\t-\t0:1\t0.5\t1\t80\n2\t-\t-\t-\t0:1\t0\t0\t-\n", 0, "" },
        { "a bad share of global cascades", { "--scan-plot" }, "Z\ntitle\n1\n1\t-\t-\t-\t0:1\t50\t-\t-\n", 1,
            "tolvane-render: line 4 of the input: the share of global cascades is not 0 … 1 or -\n" },
        { "a cascade's runs", { "--series-plot" }, "title\n1\t0\t3\n1\t1\t9\n2\t0\t5\n", 0, "" },
        { "a run out of order", { "--series-plot" }, "title\n2\t0\t3\n", 1,
            "tolvane-render: line 2 of the input: the run is not the last run's number or the next\n" },
        { "a malformed call", { "--scale", "99" }, curve, 2, "tolvane-render: usage:" },
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("input.txt", c.input);
        // The program's path is quoted but the arguments are joined as they are, so a case must
        // not use characters that the shell treats specially.
        std::string command = test::ShellQuoted(render.string());
        for (const auto& argument : c.arguments)
            command += " " + argument;
        auto outcome = test::RunProgram(dir.Path(), "/bin/sh", { "-c", command + " <input.txt" });
        EXPECT_EQ(outcome.status, c.status);
        if (c.status == 0)
            EXPECT_TRUE(outcome.out.starts_with(PngHead));
        else
            EXPECT_TRUE(outcome.err.starts_with(c.message)) << outcome.err;
        // A success must be silent on standard error, and a failure must not add a second line.
        EXPECT_EQ(test::Lines(outcome.err).size(), c.status == 0 ? 0u : 1u) << outcome.err;
    }
}

}
}
