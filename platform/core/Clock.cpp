/*
 * Makes a seed from the time since an arbitrary start, not from the date.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>

namespace tolvane {

std::uint32_t ClockSeed()
{
    timespec now {};
    if (::clock_gettime(CLOCK_MONOTONIC, &now) == 0) {
        auto nanoseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
        // Keeps the low 32 bits, so values repeat about every 4.29 seconds.
        return static_cast<std::uint32_t>(nanoseconds);
    }
    auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ticks.count());
}

}
