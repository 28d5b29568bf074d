#pragma once

#include <cstddef>
#include <filesystem>

namespace tolvane {

// The data file opened for reading: read-only, it must exist and be a
// regular file, and it holds a shared advisory lock while open, so that a
// file another process has locked for writing fails with
// InOutError::LockedForWriting. Every failure is an InOutError whose cause
// says why (no such file, no such folder, too many open files, access denied
// or not a regular file) or that carries the system's number. Closed by the
// destructor.
class DataFile {
public:
    explicit DataFile(const std::filesystem::path& path);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Reads up to `capacity` bytes into `buffer`, as many as the system hands
    // over, and 0 only at the end of the file. The size the file had when it
    // was opened plays no part: a file that grows is read to its new end, and
    // a file of the kernel's virtual file systems, whose size reads as 0, is
    // read as `cat` reads it. Interrupted reads are retried.
    std::size_t Read(char* buffer, std::size_t capacity);

private:
    int m_fd;
};

}
