#include "DataFile.h"

#include "Errors.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

using Cause = InOutError::Cause;

bool IsFolder(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Something other than a regular file at `path`: a socket cannot even be
// opened (ENXIO), but is no data file like a folder or a device.
bool IsOtherThanRegularFile(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

InOutError OpenError(int error, const std::filesystem::path& path)
{
    switch (error) {
    case ENOENT: {
        // A missing file in an existing folder; a missing folder on the way.
        const auto folder = path.parent_path();
        return InOutError(folder.empty() || IsFolder(folder) ? Cause::FileNotFound : Cause::PathNotFound);
    }
    case ENOTDIR:
        return InOutError(Cause::PathNotFound);
    case EMFILE:
    case ENFILE:
        return InOutError(Cause::TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
        return InOutError(Cause::AccessDenied);
    default:
        if (IsOtherThanRegularFile(path))
            return InOutError(Cause::AccessDenied);
        return InOutError::Other(error);
    }
}

// Takes a shared lock in both advisory lock families, so that neither a
// writer using flock() nor one using fcntl() record locks can hold the file
// while we read it. Both locks go away when the descriptor is closed.
void LockForReading(int fd)
{
    int result;
    while ((result = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {}
    if (result != 0) {
        if (errno == EWOULDBLOCK)
            throw InOutError::Other(InOutError::LockedForWriting);
        if (errno != ENOLCK && errno != EINVAL)
            throw InOutError::Other(errno);
    }
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    while ((result = ::fcntl(fd, F_OFD_SETLK, &lock)) != 0 && errno == EINTR) {}
    if (result != 0) {
        if (errno == EAGAIN || errno == EACCES)
            throw InOutError::Other(InOutError::LockedForWriting);
        if (errno != ENOLCK && errno != EINVAL)
            throw InOutError::Other(errno);
    }
}

}

DataFile::DataFile(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
    while ((m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) < 0 && errno == EINTR) {}
    if (m_fd < 0)
        throw OpenError(errno, path);

    try {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0)
            throw InOutError::Other(errno);
        // A folder, a device or a pipe is no data file; reading one could
        // block or never end.
        if (!S_ISREG(info.st_mode))
            throw InOutError(Cause::AccessDenied);
        LockForReading(m_fd);
    } catch (...) {
        ::close(m_fd);
        throw;
    }
}

DataFile::~DataFile()
{
    ::close(m_fd);
}

std::size_t DataFile::Read(char* buffer, std::size_t capacity)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, capacity);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            throw errno == EISDIR ? InOutError(Cause::AccessDenied) : InOutError::Other(errno);
    }
}

}
