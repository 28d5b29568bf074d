#pragma once

// A source read ahead on a thread of its own, for the graph readers in
// graph/io/ only.

#include "graph/Internal.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>

namespace tolvane::graph::detail {

// Reads a source a piece at a time on a thread of its own, at most `depth`
// pieces ahead, so that a compressed file is decompressed while what came
// before is parsed. Read gives the bytes in order, 0 at the end, and throws
// what reading threw, where it would have been thrown. Where no thread is
// to be had, it reads the source itself.
class ReadAhead {
public:
    ReadAhead(Source& source, std::size_t piece, std::size_t depth)
        : m_source(source)
        , m_piece(piece)
        , m_depth(depth)
    {
        try {
            m_reader = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
        }
    }
    ~ReadAhead()
    {
        {
            const std::lock_guard guard(m_lock);
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_reader.joinable())
            m_reader.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    std::size_t Read(char* buffer, std::size_t capacity)
    {
        if (!m_reader.joinable())
            return m_source.Read(buffer, capacity);
        if (m_at == m_current.size()) {
            std::unique_lock guard(m_lock);
            m_changed.wait(guard, [&] { return !m_ready.empty() || m_ended; });
            if (m_ready.empty()) {
                if (m_failure)
                    std::rethrow_exception(m_failure);
                return 0;
            }
            m_current = std::move(m_ready.front());
            m_ready.pop_front();
            m_at = 0;
            guard.unlock();
            m_changed.notify_all();
        }
        const std::size_t count = std::min(capacity, m_current.size() - m_at);
        std::memcpy(buffer, m_current.data() + m_at, count);
        m_at += count;
        return count;
    }

private:
    void Run()
    {
        try {
            for (;;) {
                {
                    std::unique_lock guard(m_lock);
                    m_changed.wait(guard, [&] { return m_ready.size() < m_depth || m_stop; });
                    if (m_stop)
                        break;
                }
                std::string piece(m_piece, '\0');
                const std::size_t got = m_source.Read(piece.data(), piece.size());
                if (got == 0)
                    break;
                piece.resize(got);
                {
                    const std::lock_guard guard(m_lock);
                    m_ready.push_back(std::move(piece));
                }
                m_changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard guard(m_lock);
            m_failure = std::current_exception();
        }
        {
            const std::lock_guard guard(m_lock);
            m_ended = true;
        }
        m_changed.notify_all();
    }

    Source& m_source;
    const std::size_t m_piece, m_depth;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_ready;
    std::exception_ptr m_failure;
    bool m_stop = false, m_ended = false;
    std::string m_current;
    std::size_t m_at = 0;
    std::thread m_reader;
};

}
