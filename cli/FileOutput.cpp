#include "FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::cli {

namespace {

[[noreturn]] void Fail(const std::string& path, const char* what, int error)
{
    throw std::runtime_error("cannot write " + path + ": " + what + (error ? std::string(" (") + std::strerror(error) + ")" : std::string()));
}

mode_t CurrentUmask()
{
    mode_t mask = ::umask(0);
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

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path)
        : m_path(std::move(path))
    {
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::string& Path() { return m_path; }
    int& Descriptor() { return m_fd; }
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_kept = false;
};

}

void WriteFileAtomically(const std::string& path, std::string_view bytes, Replace replace)
{
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporaryName = target.filename().string();
    temporaryName.insert(0, 1, '.');
    temporaryName.append(".XXXXXX");
    TemporaryFile temporary((folder / temporaryName).string());
    temporary.Descriptor() = ::mkstemp(temporary.Path().data());
    if (temporary.Descriptor() < 0) {
        temporary.Keep();  // nothing was created
        Fail(path, "cannot create a file in its folder", errno);
    }
    ::fchmod(temporary.Descriptor(), 0666 & ~CurrentUmask());

    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t count = ::write(temporary.Descriptor(), bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail(path, "write failed", errno);
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(temporary.Descriptor()) != 0)
        Fail(path, "write failed", errno);
    int fd = temporary.Descriptor();
    temporary.Descriptor() = -1;
    if (::close(fd) != 0)
        Fail(path, "write failed", errno);

    // Without replacing, the rename itself refuses an existing file, so a file
    // that appears meanwhile is not overwritten either.
    const bool moved = replace == Replace::Yes ? ::rename(temporary.Path().c_str(), path.c_str()) == 0
                                               : RenameNoReplace(temporary.Path().c_str(), path.c_str());
    if (!moved) {
        if (errno == EEXIST)
            throw std::runtime_error(path + " already exists; --force replaces it");
        Fail(path, "cannot move it into place", errno);
    }
    temporary.Keep();
}

}
