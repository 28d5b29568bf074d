#pragma once

// A graph file as every reader reads it: only a regular file, in pieces
// that look at the cancel flag and count towards progress, line by line.
// Part of the graph library's own files (see graph/Internal.h).

#include "graph/Internal.h"

namespace tolvane::graph::detail {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A graph file open for reading: only a regular file (opened without
// blocking, so a FIFO put in its place cannot hang the open), read in
// pieces that each look at the cancel flag and count towards progress.
class Source {
public:
    static constexpr std::size_t Piece = 1 << 18;

    Source(const std::string& path, const ReadControl& control)
        : m_path(path)
        , m_control(control)
    {
        while ((m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) < 0 && errno == EINTR) {}
        if (m_fd < 0)
            Refuse(path, 0, "cannot read the file (" + std::string(std::strerror(errno)) + ")");
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(m_fd);
            Refuse(path, 0, S_ISDIR(info.st_mode) ? "is a folder, not a graph file" : "is not a regular file (a pipe, device or socket); a graph is read from a file");
        }
        m_size = static_cast<std::uint64_t>(info.st_size);
    }
    ~Source() { ::close(m_fd); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::uint64_t Size() const { return m_size; }

    // Up to `capacity` bytes of the file's data (decompressed when the file
    // is compressed), 0 at the end; throws GraphWorkStopped when cancelled
    // and GraphFileError when the system fails or the compressed data is
    // damaged.
    std::size_t Read(char* buffer, std::size_t capacity)
    {
        if (Cancelled())
            throw GraphWorkStopped();
        Start();
        if (m_peekAt < m_peeked.size()) {
            const std::size_t count = std::min(capacity, m_peeked.size() - m_peekAt);
            std::memcpy(buffer, m_peeked.data() + m_peekAt, count);
            m_peekAt += count;
            return count;
        }
        return ReadText(buffer, capacity);
    }

    // Up to `capacity` bytes of the data as they are (decompressed, no line
    // breaks changed), for a binary format; a source read this way is never
    // peeked at.
    std::size_t ReadBinary(char* buffer, std::size_t capacity)
    {
        if (Cancelled())
            throw GraphWorkStopped();
        Start();
        return ReadData(buffer, capacity);
    }

    // The first `count` bytes of the data (fewer in a shorter file), which
    // Read then gives again from the start.
    std::string_view Peek(std::size_t count)
    {
        Start();
        while (m_peeked.size() < count) {
            const std::size_t had = m_peeked.size();
            m_peeked.resize(count);
            const std::size_t got = ReadText(m_peeked.data() + had, count - had);
            m_peeked.resize(had + got);
            if (got == 0)
                break;
        }
        return std::string_view(m_peeked).substr(0, count);
    }

    Compression Compressed()
    {
        Start();
        return m_compression;
    }
    bool Cancelled() const { return m_control.cancel && m_control.cancel->load(); }

    // A C stream over the same reads, for igraph's parsers: a cancel or a
    // failure ends the stream with an error (noted here) instead of
    // throwing through C code.
    std::FILE* Stream()
    {
        cookie_io_functions_t functions {};
        functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
            auto* source = static_cast<Source*>(cookie);
            try {
                return static_cast<ssize_t>(source->Read(buffer, size));
            } catch (...) {
                source->m_failure = std::current_exception();
                return -1;
            }
        };
        return ::fopencookie(this, "r", functions);
    }
    void RethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // The file's bytes as they are on the disk: the few the compression
    // was told by first, then the rest.
    std::size_t ReadRaw(char* buffer, std::size_t capacity)
    {
        if (Cancelled())
            throw GraphWorkStopped();
        if (m_headAt < m_head.size()) {
            const std::size_t count = std::min(capacity, m_head.size() - m_headAt);
            std::memcpy(buffer, m_head.data() + m_headAt, count);
            m_headAt += count;
            return count;
        }
        return ReadFile(buffer, capacity);
    }

    std::size_t ReadFile(char* buffer, std::size_t capacity)
    {
        for (;;) {
            const ssize_t count = ::read(m_fd, buffer, capacity);
            if (count >= 0) {
                m_rawBytes += static_cast<std::uint64_t>(count);
                if (m_control.bytes)
                    m_control.bytes->fetch_add(count);
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR)
                Refuse(m_path, 0, "cannot read the file (" + std::string(std::strerror(errno)) + ")");
        }
    }

    // The data with every line break a line feed: a carriage return alone
    // (as old Mac programs end lines) becomes one; one before a line feed
    // stays, and the readers take it for a blank.
    std::size_t ReadText(char* buffer, std::size_t capacity)
    {
        if (capacity == 0)
            return 0;
        std::size_t count = 0;
        if (m_carried) {
            buffer[count++] = *m_carried;
            m_carried.reset();
        }
        count += ReadData(buffer + count, capacity - count);
        Bounded(std::string_view(buffer, count));
        for (std::size_t i = 0; i + 1 < count; ++i)
            if (buffer[i] == '\r' && buffer[i + 1] != '\n')
                buffer[i] = '\n';
        if (count > 0 && buffer[count - 1] == '\r') {
            // What follows decides; it is given first next time.
            char next = 0;
            if (ReadData(&next, 1) == 1)
                m_carried = next;
            if (next != '\n')
                buffer[count - 1] = '\n';
        }
        return count;
    }

    // Compressed data that unpacks to nothing but blanks and line breaks
    // for more than a thousand times its size (313 KB of zstd held 10 GB of
    // line breaks, 58 s to say "no edges") is refused as it comes: a graph
    // file's data begins well before that.
    void Bounded(std::string_view data)
    {
        if (m_compression == Compression::None || m_seenData)
            return;
        m_seenData = data.find_first_not_of(" \t\r\n") != std::string_view::npos;
        m_blankBytes += data.size();
        if (!m_seenData && m_blankBytes > std::max<std::uint64_t>(64 << 20, 1000 * m_rawBytes))
            Refuse(m_path, 0, "the compressed data unpacks to over a thousand times its size of blank lines before any data: refused as no graph file");
    }

    std::size_t ReadData(char* buffer, std::size_t capacity)
    {
        if (!m_decompressor)
            return ReadRaw(buffer, capacity);
        try {
            return m_decompressor->Read(buffer, capacity);
        } catch (const DecompressError& error) {
            Refuse(m_path, 0, error.what());
        }
    }

    // The first bytes tell whether the file is compressed, and how.
    void Start()
    {
        if (m_started)
            return;
        m_started = true;
        m_head.resize(6);
        std::size_t have = 0;
        while (have < m_head.size()) {
            const std::size_t got = ReadFile(m_head.data() + have, m_head.size() - have);
            if (got == 0)
                break;
            have += got;
        }
        m_head.resize(have);
        m_compression = CompressionOf(m_head);
        if (m_compression != Compression::None)
            m_decompressor = Decompressor::Make(m_compression, [this](char* buffer, std::size_t capacity) { return ReadRaw(buffer, capacity); });
    }

    std::string m_path;
    ReadControl m_control;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::exception_ptr m_failure;
    bool m_started = false;
    std::string m_head;
    std::size_t m_headAt = 0;
    Compression m_compression = Compression::None;
    std::unique_ptr<Decompressor> m_decompressor;
    std::string m_peeked;
    std::size_t m_peekAt = 0;
    std::optional<char> m_carried;
    std::uint64_t m_rawBytes = 0, m_blankBytes = 0;
    bool m_seenData = false;
};

// Calls `line(text, number)` for every line of the source (without its
// line break), a piece at a time: memory holds one piece and one line.
template <typename LineFunction>
void ForEachLine(Source& source, const std::string& path, LineFunction&& line)
{
    std::vector<char> piece(Source::Piece);
    std::string pending;
    std::int64_t number = 1;
    bool first = true;
    for (;;) {
        const std::size_t count = source.Read(piece.data(), piece.size());
        if (count == 0)
            break;
        std::string_view rest(piece.data(), count);
        if (first) {
            // The mark some editors put first is no part of the data; a
            // file too short to hold it whole is checked as it is.
            first = false;
            if (rest.substr(0, ByteOrderMark.size()) == ByteOrderMark)
                rest.remove_prefix(ByteOrderMark.size());
        }
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view part = rest.substr(0, end);
            // A NUL or a control byte is found in the piece it arrives in,
            // not after a line of gigabytes has been gathered.
            for (const char c : part)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r')
                    Refuse(path, number, "bytes that are no text (is this a graph file?)");
            if (pending.size() + part.size() > MaxGraphLine)
                Refuse(path, number, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
            if (end == std::string_view::npos) {
                pending.append(part);
                break;
            }
            if (pending.empty()) {
                line(part, number);
            } else {
                pending.append(part);
                line(std::string_view(pending), number);
                pending.clear();
            }
            ++number;
            rest.remove_prefix(end + 1);
        }
    }
    if (!pending.empty())
        line(std::string_view(pending), number);
}

}
