/*
 * Appends lines to one file and keeps two counts: lines written and lines known to be on the disk.
 * Create or Open comes first and takes a lock that lasts as long as the file is open. After Open
 * the caller works out the lines in the returned text and reports them through CountRead. Append
 * only hands a line to the system; a sync call afterwards puts it on the disk. The synced count is
 * atomic because syncing may run on another thread.
 */
#include "classroom/Journal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::classroom {

namespace {

// Reads errno, so it must be called before anything else can change it.
std::string SystemMessage(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

}

void JournalFile::Create(JournalFile& into, const std::string& path)
{
    into.m_path = path;
    // O_EXCL makes the test for an existing file and its creation one step, so two classes cannot
    // both create the same journal.
    into.m_file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (into.m_file < 0) {
        if (errno == EEXIST)
            throw std::runtime_error("the journal " + path + " exists already: continue that class with --resume, or choose another name");
        throw std::runtime_error(SystemMessage("cannot make the journal", path));
    }
    into.Hold();
}

std::string JournalFile::Open(JournalFile& into, const std::string& path)
{
    into.m_path = path;
    into.m_file = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (into.m_file < 0 && errno == ELOOP)
        throw std::runtime_error("the journal " + path + " is a symbolic link: give the journal itself");
    if (into.m_file < 0)
        throw std::runtime_error(SystemMessage("cannot open the journal", path));
    // Asked of the open descriptor and not of the path, so the file checked is the file read.
    struct stat info {};
    if (::fstat(into.m_file, &info) != 0 || !S_ISREG(info.st_mode))
        throw std::runtime_error("the journal " + path + " is no regular file");
    // Held before the text is read, so that a class still running cannot be adding lines
    // meanwhile.
    into.Hold();
    // A class of a thousand students, each answering twice a second for an
    // hour, writes well under this.
    constexpr off_t LargestJournal = off_t { 1 } << 30;
    if (info.st_size > LargestJournal)
        throw std::runtime_error("the journal " + path + " is larger than any class's");
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::pread(into.m_file, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file is shorter than its size said; going on would leave NUL bytes at the
        // end of the text.
        if (got <= 0)
            throw std::runtime_error(SystemMessage("cannot read the journal", path));
        done += static_cast<std::size_t>(got);
    }
    return text;
}

// The system drops the lock when the descriptor is closed, also after a crash, so no stale lock
// has to be cleared.
void JournalFile::Hold()
{
    // One class at a time on a journal: a second that continued it while the
    // first runs would append beside it and lose answers.
    if (::flock(m_file, LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error(errno == EWOULDBLOCK ? "the journal " + m_path + " is held by a class that is still running; close that class first"
                                                      : SystemMessage("cannot hold the journal", m_path));
}

JournalFile::~JournalFile()
{
    if (m_file >= 0)
        ::close(m_file);
}

void JournalFile::CountRead(long long lines)
{
    // Lines read back count as already on the disk: after 40 of them, the next Append makes 41
    // written and 40 synced.
    m_written = lines;
    m_synced = lines;
}

void JournalFile::DropFrom(std::size_t length)
{
    // Without the cut, the next line appended would run on from the unfinished one.
    if (::ftruncate(m_file, static_cast<off_t>(length)) != 0)
        throw std::runtime_error(SystemMessage("cannot drop the journal's unfinished last line in", m_path));
}

void JournalFile::Append(const std::string& text)
{
    // `text` must hold no line break of its own, since it is counted as one line.
    const std::string line = text + '\n';
    // One write of the whole line; a short write is rolled back so that the
    // journal holds whole lines only.
    struct stat before {};
    if (::fstat(m_file, &before) != 0)
        throw std::runtime_error(SystemMessage("cannot look at the journal", m_path));
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t wrote = ::write(m_file, line.data() + done, line.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // Kept because ftruncate may overwrite errno, which the message needs.
            const int error = errno;
            // Whether or not the part written can be taken back, the write failed.
            [[maybe_unused]] const int truncated = ::ftruncate(m_file, before.st_size);
            errno = error;
            throw std::runtime_error(SystemMessage("cannot write to the journal", m_path));
        }
        done += static_cast<std::size_t>(wrote);
    }
    ++m_written;
}

bool JournalFile::SyncThrough(long long through)
{
    if (::fdatasync(m_file) != 0)
        return false;
    // Only ever raises the count: if one thread finishes with 12 and a slower one with 10, it
    // stays at 12. A failed exchange reloads `seen`, and the test is made again.
    for (long long seen = m_synced.load(); seen < through && !m_synced.compare_exchange_weak(seen, through);) {
    }
    return true;
}

void JournalFile::SyncAll()
{
    ::fsync(m_file);
    const long long through = m_written;
    for (long long seen = m_synced.load(); seen < through && !m_synced.compare_exchange_weak(seen, through);) {
    }
}

}
