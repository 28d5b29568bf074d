#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace tolvane::explorer {

// Threads that work beside the window. Work that is no longer wanted is
// told to stop through its own flag and left to end by itself: the window's
// thread never waits for it. Threads that have ended are joined when the
// next one starts; the ones still running are waited for only when the
// window goes (after their flags were set, so they end soon).
class Background {
public:
    Background() = default;
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    ~Background() { JoinAll(); }

    // Runs `work` on a thread of its own, or here when the system gives no
    // thread.
    void Start(std::function<void()> work)
    {
        Reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        try {
            m_threads.push_back({ std::thread([work, done] {
                                     work();
                                     *done = true;
                                 }),
                done });
        } catch (const std::system_error&) {
            work();
        }
    }

    void JoinAll()
    {
        for (Entry& entry : m_threads)
            entry.thread.join();
        m_threads.clear();
    }

    // Threads not yet joined (ended or not).
    std::size_t Count() const { return m_threads.size(); }

private:
    void Reap()
    {
        std::erase_if(m_threads, [](Entry& entry) {
            if (!*entry.done)
                return false;
            entry.thread.join();
            return true;
        });
    }

    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Entry> m_threads;
};

}
