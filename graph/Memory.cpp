#include "graph/Internal.h"
#include <cstdio>
#include <sys/resource.h>

// The memory a graph and its run need, against what the machine has.

namespace tolvane::graph {

using namespace detail;

std::uint64_t RunBytes(std::uint64_t nodes)
{
    // Entry and exit, the count still needed, state, count of active
    // neighbours, first step; an order for one-at-a-time runs.
    return SaturatingBytes(RunNodeBytes * static_cast<double>(nodes));
}

std::optional<std::uint64_t> AvailableMemory()
{
    std::optional<std::uint64_t> available;
    if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kilobytes = 0;
        while (std::fgets(line, sizeof line, info))
            if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
                available = static_cast<std::uint64_t>(kilobytes) * 1024;
                break;
            }
        std::fclose(info);
    }
    if (!available) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0)
            available = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
    }
    // Under an address-space limit what is left of it counts: the limit
    // less what the process maps already (its libraries among it).
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::uint64_t mapped = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            unsigned long long pages = 0;
            if (std::fscanf(statm, "%llu", &pages) == 1)
                mapped = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
            std::fclose(statm);
        }
        const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
        available = std::min<std::uint64_t>(available.value_or(UINT64_MAX), cap > mapped ? cap - mapped : 0);
    }
    return available;
}

void CheckMemory(std::uint64_t bytes, const std::string& what, const std::string& advice)
{
    const std::optional<std::uint64_t> available = AvailableMemory();
    if (available && bytes > *available)
        throw GraphMemoryError(what + " needs about " + std::to_string((bytes >> 20) + ((bytes & ((1 << 20) - 1)) != 0)) + " MB, more than the "
            + std::to_string(*available >> 20) + " MB available; " + advice);
}

}
