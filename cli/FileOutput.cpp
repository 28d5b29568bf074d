#include "FileOutput.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::cli {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error = 0)
{
    throw std::runtime_error("cannot write " + Printable(path) + ": " + what + (error ? std::string(" (") + std::strerror(error) + ")" : std::string()));
}

std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a pipe";
    if (S_ISSOCK(mode))
        return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    return "it is not a regular file";
}

bool StartsWithPngSignature(const std::filesystem::path& path)
{
    static constexpr std::array<unsigned char, 8> Signature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    std::array<unsigned char, 8> head {};
    const ssize_t count = ::read(fd, head.data(), head.size());
    ::close(fd);
    return count == static_cast<ssize_t>(head.size()) && head == Signature;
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
        Fail(name, "cannot look at it", errno);
    }
    if (::stat(name.c_str(), &target.status) != 0)
        Fail(name, errno == ENOENT ? "it is a link to a file that does not exist" : "cannot look at it", errno == ENOENT ? 0 : errno);
    if (!S_ISREG(target.status.st_mode))
        Fail(name, KindOf(target.status.st_mode) + "; give the name of a file");
    target.exists = true;
    if (S_ISLNK(link.st_mode))
        target.path = std::filesystem::canonical(name);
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
// removes it on SIGINT, SIGTERM and SIGHUP while it exists.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& folder)
    {
        const std::string pattern = (folder / ".tolvane-XXXXXX").string();
        if (pattern.size() >= g_temporaryPath.size())
            throw std::runtime_error("the folder's name is too long: " + Printable(folder.string()));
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
    static constexpr std::array<int, 3> Signals { SIGINT, SIGTERM, SIGHUP };
    enum class Keep { No, Yes };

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
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    }

    int m_fd = -1;
    int m_error = 0;
    bool m_kept = false;
    std::array<struct sigaction, Signals.size()> m_previous {};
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
            Fail(name, "the write failed", errno);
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

std::string Printable(std::string_view text)
{
    std::string shown;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (code < 0x20 || code == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

void WriteOutput(const std::string& path, std::string_view bytes, Replace replace)
{
    if (path == "-") {
        WriteStandardOutput(bytes);
        return;
    }
    const Target target = Resolve(path);
    if (target.exists && replace == Replace::Never)
        throw std::runtime_error(Printable(path) + " already exists; --force replaces it");
    if (target.exists && replace == Replace::IfPng && !StartsWithPngSignature(target.path))
        throw std::runtime_error(Printable(path) + " already exists and is not a PNG picture; --force replaces it");

    const std::filesystem::path folder = target.path.has_parent_path() ? target.path.parent_path() : std::filesystem::path(".");
    TemporaryFile temporary(folder);
    if (!temporary.Created())
        Fail(path, "cannot create a file in its folder", temporary.Error());
    if (target.exists)
        TakeOverAttributes(temporary.Descriptor(), target.status);
    else
        ::fchmod(temporary.Descriptor(), 0666 & ~CurrentUmask());

    WriteAll(temporary.Descriptor(), bytes, path);
    if (::fsync(temporary.Descriptor()) != 0 && errno != EINVAL)
        Fail(path, "the write failed", errno);
    if (!temporary.Close())
        Fail(path, "the write failed", errno);

    // A name that was free is taken only if it still is, so that a file that
    // appears meanwhile is never overwritten unchecked.
    const bool moved = target.exists ? ::rename(temporary.Path(), target.path.c_str()) == 0
                                     : RenameNoReplace(temporary.Path(), target.path.c_str());
    if (!moved) {
        if (errno == EEXIST)
            throw std::runtime_error(Printable(path) + " appeared while it was written; nothing was replaced");
        Fail(path, "cannot move it into place", errno);
    }
    temporary.Kept();
}

namespace {

[[noreturn]] void FailStandardOutput(int error)
{
    if (error == EPIPE)
        throw std::runtime_error("standard output was closed before everything was written");
    throw std::runtime_error(std::string("cannot write to standard output (") + std::strerror(error) + ")");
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
