/*
 * Starts threads and shares out numbered work through an atomic counter that the caller draws from
 * too, so a job gets done even when no thread could be started. Both sharing functions join their
 * workers before returning, because the workers use the caller's local variables by reference.
 */
#include "model/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>

namespace tolvane {

std::vector<std::thread> StartWorkers(int count, const std::function<void()>& work)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < count; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            // Threads already started are kept; destroying them unjoined would end the program.
            break;
        }
    }
    return workers;
}

void InParallel(unsigned parts, const std::function<void(unsigned)>& work)
{
    // Each thread takes the next part not yet taken, the caller too; a
    // thread the system would not start leaves its parts to the others.
    std::atomic<unsigned> next { 0 };
    const auto take = [&] {
        for (unsigned part; (part = next.fetch_add(1)) < parts;)
            work(part);
    };
    std::vector<std::thread> workers = StartWorkers(parts > 1 ? static_cast<int>(parts) - 1 : 0, take);
    take();
    for (auto& worker : workers)
        worker.join();
}

void ForEachIndex(int count, int threads, const std::function<void(int)>& work)
{
    std::atomic<int> next { 0 };
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto take = [&] {
        for (int index; (index = next.fetch_add(1)) < count;) {
            try {
                work(index);
            } catch (...) {
                const std::lock_guard guard(failureLock);
                if (!failure)
                    failure = std::current_exception();
                // Later draws now fail the loop test, while indexes already taken run to their
                // end.
                next = count;
            }
        }
    };
    // A count of 0 asks for -1 threads, and StartWorkers then starts none.
    std::vector<std::thread> workers = StartWorkers(std::min(threads, count) - 1, take);
    take();
    for (auto& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

}
