#pragma once

// The file a class writes every accepted change to before it is
// acknowledged: whole lines only, held by one class at a time, put on the
// disk on request. What the lines mean is the class's (see Class.cpp).

#include <atomic>
#include <string>

namespace tolvane::classroom {

class JournalFile {
public:
    JournalFile() = default;
    // A new journal at `path`, which must not exist (whatever is there is
    // left alone). Throws std::runtime_error with the reason.
    static void Create(JournalFile& into, const std::string& path);
    // An existing journal, held, and its whole text. Nothing is written.
    static std::string Open(JournalFile& into, const std::string& path);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    const std::string& Path() const { return m_path; }
    // One line, written whole or not at all (a short write is taken back).
    void Append(const std::string& text);
    // Cuts the file to `length` bytes: a last line a crash left unfinished.
    void DropFrom(std::size_t length);
    // Lines written so far (counted from the opening, the lines read
    // included) and those known to be on the disk.
    long long Written() const { return m_written; }
    void CountRead(long long lines);
    long long Synced() const { return m_synced.load(); }
    // Puts every line up to `through` on the disk (fdatasync); from any
    // thread. False when the disk refused.
    bool SyncThrough(long long through);
    // The same, fully, for the first and the last line.
    void SyncAll();

private:
    void Hold();
    std::string m_path;
    int m_file = -1;
    long long m_written = 0;
    std::atomic<long long> m_synced { 0 };
};

}
