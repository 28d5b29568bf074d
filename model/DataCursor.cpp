/*
 * Walks through text in chunks, either one view given whole or a file read piece by piece into one
 * reused buffer, until the data or a Ctrl+Z byte ends it.
 */
#include "DataCursor.h"

#include "DataFile.h"

namespace tolvane {

namespace {

constexpr char CtrlZ = 26;

}

// Marked exhausted so that Refill never reaches for a file, which this cursor does not have. The
// text is not copied and must outlive the cursor.
DataCursor::DataCursor(std::string_view whole)
{
    SetChunk(whole.data(), whole.size());
    m_exhausted = true;
}

DataCursor::DataCursor(DataFile& file, ChunkObserver observer)
    : m_file(&file)
    , m_observer(std::move(observer))
    , m_buffer(std::unique_ptr<char[]>(new char[ChunkSize]))
{
}

void DataCursor::SkipRestOfLine()
{
    // Special case: the line ends right here, as after most records.
    if (m_cursor != m_end && *m_cursor == '\n') {
        ++m_cursor;
        ++m_lineBreaks;
        return;
    }
    for (;;) {
        const auto* lineFeed = static_cast<const char*>(std::memchr(m_cursor, '\n', static_cast<std::size_t>(m_end - m_cursor)));
        if (lineFeed) {
            m_cursor = lineFeed + 1;
            ++m_lineBreaks;
            return;
        }
        // Text that ends without a line feed leaves the cursor at the end, with no break counted.
        m_cursor = m_end;
        if (!Refill())
            return;
    }
}

void DataCursor::SetChunk(const char* data, std::size_t size)
{
    // The Ctrl+Z and what follows it are cut off, and no later chunk is read.
    if (const auto* stop = static_cast<const char*>(std::memchr(data, CtrlZ, size))) {
        size = static_cast<std::size_t>(stop - data);
        m_exhausted = true;
    }
    m_cursor = data;
    m_end = data + size;
}

// Overwrites the buffer, so call it when the chunk is used up and views into it are done with. A
// chunk that begins with Ctrl+Z comes out empty and ends the loop with false.
bool DataCursor::Refill()
{
    while (!m_exhausted) {
        const std::size_t count = m_file->Read(m_buffer.get(), ChunkSize);
        if (count == 0) {
            m_exhausted = true;
            break;
        }
        // The observer gets the bytes as read, with a Ctrl+Z and what follows it.
        if (m_observer)
            m_observer(std::string_view(m_buffer.get(), count));
        SetChunk(m_buffer.get(), count);
        if (m_cursor != m_end)
            return true;
    }
    return false;
}

}
