#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace tolvane {

class DataFile;

// Hands out the data of a file or of bytes in memory, byte by byte or a
// chunk's rest at a time. The data ends at its physical end or at the first
// Ctrl-Z, whatever follows it. A file is pulled in chunks of ChunkSize, so
// memory stays at one chunk however long the file is; every read asks for a
// whole chunk until the file says it has ended.
class DataCursor {
public:
    static constexpr std::size_t ChunkSize = 1 << 18;

    // Hears of every chunk read from a file, as it came, Ctrl-Z and all.
    using ChunkObserver = std::function<void(std::string_view)>;

    explicit DataCursor(std::string_view whole);
    explicit DataCursor(DataFile& file, ChunkObserver observer = {});

    bool AtEnd() { return m_cursor == m_end && !Refill(); }

    // Only valid while AtEnd() is false.
    unsigned char Peek() const { return static_cast<unsigned char>(*m_cursor); }
    void Advance() { ++m_cursor; }

    // Skips every character with a code of 32 or less.
    void SkipBlanks()
    {
        for (;;) {
            while (m_cursor != m_end) {
                const auto c = static_cast<unsigned char>(*m_cursor);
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
    void SkipRestOfLine();

    // The rest of the current chunk, for reading a number in place.
    const char* Cursor() const { return m_cursor; }
    const char* ChunkEnd() const { return m_end; }
    void Advance(std::size_t count) { m_cursor += count; }

    // 1-based number of the line the cursor stands on.
    long long Line() const { return m_lineBreaks + 1; }

private:
    void SetChunk(const char* data, std::size_t size);
    bool Refill();

    const char* m_cursor = nullptr;
    const char* m_end = nullptr;
    bool m_exhausted = false;
    long long m_lineBreaks = 0;
    DataFile* m_file = nullptr;
    ChunkObserver m_observer;
    std::unique_ptr<char[]> m_buffer;
};

}
