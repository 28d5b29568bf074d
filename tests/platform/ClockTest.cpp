#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tolvane {
namespace {

TEST(Clock, SeedsMoveOnWithTime)
{
    // Two runs started apart get different starts: a millisecond apart, the
    // counter has moved (even the fallback tick count has).
    const std::uint32_t first = ClockSeed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NE(ClockSeed(), first);
}

}
}
