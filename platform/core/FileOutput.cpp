#include "FileOutput.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, OutputProblem problem, int error = 0)
{
    throw OutputError("cannot write " + Printable(path) + ": " + what + (error ? std::string(" (") + std::strerror(error) + ")" : std::string()), problem, error, path);
}

OutputProblem ProblemOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return OutputProblem::Folder;
    if (S_ISFIFO(mode))
        return OutputProblem::Pipe;
    if (S_ISSOCK(mode))
        return OutputProblem::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return OutputProblem::Device;
    return OutputProblem::NotRegular;
}

std::string KindOf(OutputProblem problem)
{
    switch (problem) {
    case OutputProblem::Folder:
        return "it is a folder";
    case OutputProblem::Pipe:
        return "it is a pipe";
    case OutputProblem::Socket:
        return "it is a socket";
    case OutputProblem::Device:
        return "it is a device";
    default:
        return "it is not a regular file";
    }
}

// Where a chain of symbolic links at `name` ends, by reading each link
// (relative links from the link's own folder); `name` itself if it is none.
// Works on paths of any length, unlike a resolution of the whole path.
std::filesystem::path LinkTarget(const std::string& name)
{
    std::filesystem::path path = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            Fail(name, "cannot read the link", OutputProblem::CannotLook, length < 0 ? errno : 0);
        target.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next = target;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    Fail(name, "cannot look at it", OutputProblem::CannotLook, ELOOP);
}

bool StartsWithPngSignature(const std::filesystem::path& path)
{
    // A PNG's frame: the signature and its header chunk first, the end
    // chunk last. A file that only begins like one (eight bytes of it before
    // a user's notes) is no picture to replace.
    static constexpr std::array<unsigned char, 16> Head { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    static constexpr std::array<unsigned char, 12> End { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82 };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    std::array<unsigned char, 16> head {};
    std::array<unsigned char, 12> end {};
    struct stat info {};
    const bool framed = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 16 + 13 + 4 + 12
        && ::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size())
        && ::pread(fd, end.data(), end.size(), info.st_size - static_cast<off_t>(end.size())) == static_cast<ssize_t>(end.size()) && head == Head && end == End;
    ::close(fd);
    return framed;
}

// What stands at the output path: where the new file goes (a link's target)
// and, if a file is there, its status.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat status {};
};

Target Resolve(const std::string& name)
{
    Target target { name };
    struct stat link {};
    if (::lstat(name.c_str(), &link) != 0) {
        if (errno == ENOENT)
            return target;
        Fail(name, "cannot look at it", OutputProblem::CannotLook, errno);
    }
    if (::stat(name.c_str(), &target.status) != 0) {
        if (errno == ENOENT)
            Fail(name, "it is a link to a file that does not exist", OutputProblem::DanglingLink);
        Fail(name, "cannot look at it", OutputProblem::CannotLook, errno);
    }
    if (!S_ISREG(target.status.st_mode)) {
        const OutputProblem problem = ProblemOf(target.status.st_mode);
        Fail(name, KindOf(problem) + "; give the name of a file", problem);
    }
    target.exists = true;
    if (S_ISLNK(link.st_mode))
        target.path = LinkTarget(name);
    return target;
}

// The temporary file being written, for the signal handler to remove. The
// name stays short (".tolvane-XXXXXX"), so it fits wherever the final name fits.
std::array<char, 4096> g_temporaryPath {};
volatile std::sig_atomic_t g_temporaryLive = 0;

extern "C" void RemoveTemporaryAndDie(int signal)
{
    if (g_temporaryLive)
        ::unlink(g_temporaryPath.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Holds the temporary file: removes it unless it was renamed into place, and
// removes it on SIGINT, SIGTERM, SIGHUP and SIGQUIT while it exists; a
// file-size limit (SIGXFSZ) is ignored meanwhile, so that the write fails.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& folder)
    {
        const std::string pattern = (folder / ".tolvane-XXXXXX").string();
        if (pattern.size() >= g_temporaryPath.size())
            throw OutputError("the folder's name is too long: " + Printable(folder.string()), OutputProblem::NameTooLong, ENAMETOOLONG, folder.string());
        std::copy(pattern.begin(), pattern.end(), g_temporaryPath.begin());
        g_temporaryPath[pattern.size()] = '\0';

        sigset_t blocked, previous;
        sigemptyset(&blocked);
        for (int signal : Signals)
            sigaddset(&blocked, signal);
        // The file and its handler come into being together.
        ::sigprocmask(SIG_BLOCK, &blocked, &previous);
        m_fd = ::mkostemp(g_temporaryPath.data(), O_CLOEXEC);
        m_error = errno;
        if (m_fd >= 0) {
            g_temporaryLive = 1;
            // Past a file-size limit a write fails with EFBIG instead.
            ::sigaction(SIGXFSZ, nullptr, &m_previousFileSize);
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
            for (std::size_t i = 0; i < Signals.size(); ++i) {
                struct sigaction action {};
                action.sa_handler = RemoveTemporaryAndDie;
                sigemptyset(&action.sa_mask);
                ::sigaction(Signals[i], nullptr, &m_previous[i]);
                // A signal the caller chose to ignore stays ignored.
                if (m_previous[i].sa_handler != SIG_IGN)
                    ::sigaction(Signals[i], &action, nullptr);
            }
        }
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        Release(m_kept ? Keep::Yes : Keep::No);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return m_fd >= 0 || m_kept; }
    int Error() const { return m_error; }
    int Descriptor() const { return m_fd; }
    const char* Path() const { return g_temporaryPath.data(); }

    // Closes the file; false (with errno) if what was written did not all arrive.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

    void Kept() { m_kept = true; }

private:
    static constexpr std::array<int, 4> Signals { SIGINT, SIGTERM, SIGHUP, SIGQUIT };
    enum class Keep { No,
        Yes };

    void Release(Keep keep)
    {
        if (!g_temporaryLive)
            return;
        sigset_t blocked, previous;
        sigemptyset(&blocked);
        for (int signal : Signals)
            sigaddset(&blocked, signal);
        ::sigprocmask(SIG_BLOCK, &blocked, &previous);
        if (keep == Keep::No)
            ::unlink(g_temporaryPath.data());
        g_temporaryLive = 0;
        for (std::size_t i = 0; i < Signals.size(); ++i)
            ::sigaction(Signals[i], &m_previous[i], nullptr);
        ::sigaction(SIGXFSZ, &m_previousFileSize, nullptr);
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    }

    int m_fd = -1;
    int m_error = 0;
    bool m_kept = false;
    std::array<struct sigaction, Signals.size()> m_previous {};
    struct sigaction m_previousFileSize {};
};

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Moves `from` to `to` unless `to` exists, in one step.
bool RenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Special case: a file system without RENAME_NOREPLACE; link() refuses an
    // existing name as well.
    if (::link(from, to) != 0)
        return false;
    ::unlink(from);
    return true;
}

void WriteAll(int fd, std::string_view bytes, const std::string& name)
{
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail(name, "the write failed", OutputProblem::WriteFailed, errno);
        written += static_cast<std::size_t>(count);
    }
}

// Gives the new file the old one's owner, group and mode; a caller who may
// not give it the owner may still be able to give it the group. Ownership
// comes first, as changing it clears the set-user-ID bits.
void TakeOverAttributes(int fd, const struct stat& old)
{
    // Either may be refused to a caller who is neither root nor in the
    // group; the new file then stays the caller's, as a copy would.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        errno = 0;
    ::fchmod(fd, old.st_mode & 07777);
}

}

namespace {

// The checks before a write: what stands at the path, and whether it may be replaced.
Target Admit(const std::string& path, Replace replace)
{
    const Target target = Resolve(path);
    if (target.exists && replace == Replace::Never)
        throw OutputError(Printable(path) + " already exists; --force replaces it", OutputProblem::Exists, 0, path);
    if (target.exists && replace == Replace::IfPng && !StartsWithPngSignature(target.path))
        throw OutputError(Printable(path) + " already exists and is not a PNG picture; --force replaces it", OutputProblem::NotPng, 0, path);
    return target;
}

std::filesystem::path FolderOf(const Target& target)
{
    return target.path.has_parent_path() ? target.path.parent_path() : std::filesystem::path(".");
}

}

void CheckOutput(const std::string& path, Replace replace)
{
    if (path == "-")
        return;
    const std::filesystem::path folder = FolderOf(Admit(path, replace));
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        Fail(path, "cannot create a file in its folder", OutputProblem::CannotCreate, errno);
    if (!S_ISDIR(status.st_mode))
        Fail(path, "cannot create a file in its folder", OutputProblem::CannotCreate, ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        Fail(path, "cannot create a file in its folder", OutputProblem::CannotCreate, errno);
}

void WriteOutput(const std::string& path, std::string_view bytes, Replace replace)
{
    WriteOutput(
        path, [bytes](const std::function<void(std::string_view)>& piece) { piece(bytes); }, replace);
}

void WriteOutput(const std::string& path, const OutputPieces& write, Replace replace)
{
    if (path == "-") {
        write([](std::string_view bytes) { WriteStandardOutput(bytes); });
        return;
    }
    const Target target = Admit(path, replace);
    TemporaryFile temporary(FolderOf(target));
    if (!temporary.Created())
        Fail(path, "cannot create a file in its folder", OutputProblem::CannotCreate, temporary.Error());
    if (target.exists)
        TakeOverAttributes(temporary.Descriptor(), target.status);
    else
        ::fchmod(temporary.Descriptor(), 0666 & ~CurrentUmask());

    write([&](std::string_view bytes) { WriteAll(temporary.Descriptor(), bytes, path); });
    if (::fsync(temporary.Descriptor()) != 0 && errno != EINVAL)
        Fail(path, "the write failed", OutputProblem::WriteFailed, errno);
    if (!temporary.Close())
        Fail(path, "the write failed", OutputProblem::WriteFailed, errno);

    // A name that was free is taken only if it still is, so that a file that
    // appears meanwhile is never overwritten unchecked.
    const bool moved = target.exists ? ::rename(temporary.Path(), target.path.c_str()) == 0
                                     : RenameNoReplace(temporary.Path(), target.path.c_str());
    if (!moved) {
        if (errno == EEXIST)
            throw OutputError(Printable(path) + " appeared while it was written; nothing was replaced", OutputProblem::Appeared, EEXIST, path);
        Fail(path, "cannot move it into place", OutputProblem::CannotMove, errno);
    }
    temporary.Kept();
}

namespace {

[[noreturn]] void FailStandardOutput(int error)
{
    if (error == EPIPE)
        throw OutputError("standard output was closed before everything was written", OutputProblem::WriteFailed, error);
    throw OutputError(std::string("cannot write to standard output (") + std::strerror(error) + ")", OutputProblem::WriteFailed, error);
}

}

void WriteStandardOutput(std::string_view bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
        FailStandardOutput(errno ? errno : EIO);
}

void CloseStandardOutput()
{
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    const int flushError = errno;
    // Closing reports what a flush cannot: a file system that fails the
    // data only when the file is closed.
    const bool closeFailed = std::fclose(stdout) != 0;
    if (failed)
        FailStandardOutput(flushError ? flushError : EIO);
    if (closeFailed && errno != EBADF)
        FailStandardOutput(errno);
}

}
