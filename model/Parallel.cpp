#include "model/Parallel.h"

#include <atomic>
#include <system_error>

namespace tolvane {

std::vector<std::thread> StartWorkers(int count, const std::function<void()>& work)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < count; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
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

}
