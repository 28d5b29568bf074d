#include "MemberFile.h"

#include "Errors.h"
#include "NumberToken.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t ReadChunkSize = 1 << 18;
// Beyond this many rows the member table grows as it is filled.
constexpr double MaxReservedRows = 1 << 24;

// Hands out the data byte by byte. The data ends at its physical end or at
// the first Ctrl-Z, whatever follows it. A file cursor pulls the file in large
// chunks, so memory stays bounded by the chunk size, not the file size.
class DataCursor {
public:
    explicit DataCursor(std::string_view whole)
    {
        SetChunk(whole.data(), whole.size());
        m_exhausted = true;
    }

    DataCursor(int fd, char* buffer, std::size_t capacity)
        : m_fd(fd)
        , m_buffer(buffer)
        , m_capacity(capacity)
    {
    }

    bool AtEnd() { return m_cursor == m_end && !Refill(); }

    // Only valid while AtEnd() is false.
    unsigned char Peek() const { return static_cast<unsigned char>(*m_cursor); }
    void Advance() { ++m_cursor; }

    // Skips every character with a code of 32 or less.
    void SkipBlanks()
    {
        for (;;) {
            while (m_cursor != m_end) {
                auto c = static_cast<unsigned char>(*m_cursor);
                if (c > ' ')
                    return;
                if (c == '\n')
                    ++m_lineBreaks;
                ++m_cursor;
            }
            if (!Refill())
                return;
        }
    }

    // Discards everything up to and including the next LF. A lone CR ends no line.
    void SkipRestOfLine()
    {
        // Special case: the line ends right here, as after most records.
        if (m_cursor != m_end && *m_cursor == '\n') {
            ++m_cursor;
            ++m_lineBreaks;
            return;
        }
        for (;;) {
            auto* lineFeed = static_cast<const char*>(std::memchr(m_cursor, '\n', static_cast<std::size_t>(m_end - m_cursor)));
            if (lineFeed) {
                m_cursor = lineFeed + 1;
                ++m_lineBreaks;
                return;
            }
            m_cursor = m_end;
            if (!Refill())
                return;
        }
    }

    // Rows to expect in `totalBytes` of data shaped like the current chunk:
    // its line breaks scaled up. Sizes the member table once, without
    // reserving much for a file that is mostly junk or blanks.
    std::size_t ExpectedRows(std::size_t totalBytes) const
    {
        const auto chunk = static_cast<std::size_t>(m_end - m_cursor);
        const auto lines = static_cast<std::size_t>(std::count(m_cursor, m_end, '\n'));
        // Data that ends within this chunk (a Ctrl-Z, say) has only its lines.
        if (m_exhausted || chunk == 0)
            return lines + 1;
        const double estimate = static_cast<double>(totalBytes) / static_cast<double>(chunk) * static_cast<double>(lines) + 1;
        return static_cast<std::size_t>(std::min(estimate, MaxReservedRows));
    }

    // The rest of the current chunk, for reading a number in place.
    const char* Cursor() const { return m_cursor; }
    const char* ChunkEnd() const { return m_end; }
    void Advance(std::size_t count) { m_cursor += count; }

    // 1-based number of the line the cursor stands on.
    long long Line() const { return m_lineBreaks + 1; }

private:
    void SetChunk(const char* data, std::size_t size)
    {
        if (auto* stop = static_cast<const char*>(std::memchr(data, CtrlZ, size))) {
            size = static_cast<std::size_t>(stop - data);
            m_exhausted = true;
        }
        m_cursor = data;
        m_end = data + size;
    }

    bool Refill()
    {
        while (!m_exhausted) {
            ssize_t count = ::read(m_fd, m_buffer, m_capacity);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                throw InOutError(errno == EISDIR ? 5 : errno);
            if (count == 0) {
                m_exhausted = true;
                break;
            }
            SetChunk(m_buffer, static_cast<std::size_t>(count));
            if (m_cursor != m_end)
                return true;
        }
        return false;
    }

    const char* m_cursor = nullptr;
    const char* m_end = nullptr;
    bool m_exhausted = false;
    long long m_lineBreaks = 0;
    int m_fd = -1;
    char* m_buffer = nullptr;
    std::size_t m_capacity = 0;
};

std::int32_t ConvertNumber(std::string_view token)
{
    auto value = ParseNumberToken(token);
    if (!value)
        throw InOutError(InOutError::NumberFormat);
    return *value;
}

// Reads one number: blanks first, then up to MaxNumberLength characters above
// code 32. The end of data while skipping gives 0.
std::int32_t ReadNumber(DataCursor& data)
{
    data.SkipBlanks();
    if (data.AtEnd())
        return 0;

    const char* begin = data.Cursor();
    const std::size_t available = static_cast<std::size_t>(data.ChunkEnd() - begin);
    const char* limit = begin + std::min(available, MaxNumberLength);

    // Special case: up to 7 plain digits followed by a blank, by far the most
    // common number. Eight bytes are looked at together, so that the
    // number's length costs no branch.
    if (available >= sizeof(std::uint64_t)) {
        if (auto plain = ParsePlainDigits(begin)) {
            data.Advance(plain->length);
            return plain->value;
        }
    }
    const char* end = begin;

    // Any other number that ends inside the chunk is read in place.
    while (end != limit && static_cast<unsigned char>(*end) > ' ')
        ++end;
    const auto length = static_cast<std::size_t>(end - begin);
    if (length < available || length == MaxNumberLength) {
        data.Advance(length);
        return ConvertNumber(std::string_view(begin, length));
    }

    // Special case: the number runs on into the next chunk.
    char token[MaxNumberLength];
    std::size_t collected = 0;
    while (collected < MaxNumberLength && !data.AtEnd() && data.Peek() > ' ') {
        token[collected++] = static_cast<char>(data.Peek());
        data.Advance();
    }
    return ConvertNumber(std::string_view(token, collected));
}

MemberTable ReadRecords(DataCursor& data, int dataSetIndex, std::size_t expectedRows)
{
    if (dataSetIndex < 0 || dataSetIndex >= DataSetCount)
        throw std::invalid_argument("data set index out of range");
    const int firstColumn = 2 * dataSetIndex;
    MemberTable table;
    table.EntryThreshold.reserve(expectedRows);
    table.ExitThreshold.reserve(expectedRows);
    while (!data.AtEnd()) {
        ++table.RowCount;
        std::int32_t columns[4];
        long long entryLine = 0;
        for (int column = 0; column < 4; ++column) {
            columns[column] = ReadNumber(data);
            // A number holds no line break, so this is the line it stood on.
            if (column == firstColumn)
                entryLine = data.Line();
        }
        if (!data.AtEnd())
            data.SkipRestOfLine();

        std::int32_t entry = columns[firstColumn];
        std::int32_t exit = columns[firstColumn + 1];
        if (entry > 100)
            continue;
        // A negative entry would index below the reaction curve.
        if (entry < 0)
            throw NegativeThresholdError(entryLine);
        if (exit <= entry)
            exit = NeverExits;
        table.EntryThreshold.push_back(entry);
        table.ExitThreshold.push_back(exit);
    }
    return table;
}

// Error number for a failed open of `path`, in the reader's numbering.
int OpenErrorNumber(int error, const std::filesystem::path& path)
{
    switch (error) {
    case ENOENT: {
        // A missing file in an existing folder is 2; a missing folder on the way is 3.
        auto folder = path.parent_path();
        struct stat info {};
        if (folder.empty() || (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
            return 2;
        return 3;
    }
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    default:
        return error;
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor() { ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }

private:
    int m_fd;
};

constexpr int LockedForWriting = 32;

// Takes a shared lock in both advisory lock families, so that neither a
// writer using flock() nor one using fcntl() record locks can hold the file
// while we read it. Both locks go away when the descriptor is closed.
void LockForReading(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw InOutError(LockedForWriting);
        if (errno != ENOLCK && errno != EINVAL)
            throw InOutError(errno);
    }
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            throw InOutError(LockedForWriting);
        if (errno != ENOLCK && errno != EINVAL)
            throw InOutError(errno);
    }
}

}

MemberTable ParseMembers(std::string_view bytes, int dataSetIndex)
{
    DataCursor data(bytes);
    return ReadRecords(data, dataSetIndex, data.ExpectedRows(bytes.size()));
}

MemberTable LoadMembersFrom(const std::filesystem::path& path, int dataSetIndex)
{
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw InOutError(OpenErrorNumber(errno, path));
    FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw InOutError(errno);
    // A folder, a device or a pipe is no data file; reading one could block
    // or never end.
    if (!S_ISREG(info.st_mode))
        throw InOutError(5);
    LockForReading(fd);

    // A small file needs no large buffer; one byte more than its size lets
    // the end show in the first read.
    const std::size_t capacity = std::min<std::size_t>(ReadChunkSize, static_cast<std::size_t>(info.st_size) + 1);
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    DataCursor data(fd, buffer.get(), capacity);
    data.AtEnd();  // reads the first chunk
    return ReadRecords(data, dataSetIndex, data.ExpectedRows(static_cast<std::size_t>(info.st_size)));
}

MemberTable LoadMembers(int dataSetIndex)
{
    return LoadMembersFrom(DataFileName, dataSetIndex);
}

}
