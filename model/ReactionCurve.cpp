#include "ReactionCurve.h"

#include "Errors.h"

#include <algorithm>
#include <cstdint>

namespace tolvane {

Curve ReactionCurve {};

void BuildReactionCurve(const MemberTable& members, Curve& curve)
{
    curve.fill(0.0);
    const std::int64_t memberCount = members.MemberCount();
    if (memberCount == 0)
        throw InvalidFloatOperation();

    // Members joining at each level, less those leaving; the running sum is
    // then the number taking part. Exits above 100 go to one spare slot past
    // the end, so the loop has no branch to mispredict, and four tallies
    // taken in turn keep one member's update from waiting for the last.
    constexpr std::size_t Tallies = 4;
    std::array<std::array<std::int64_t, CurveLevels + 1>, Tallies> tally {};
    const std::int32_t* entries = members.EntryThreshold.data();
    const std::int32_t* exits = members.ExitThreshold.data();
    auto count = [&](std::array<std::int64_t, CurveLevels + 1>& counts, std::int64_t m) {
        ++counts[static_cast<std::size_t>(entries[m])];
        --counts[static_cast<std::size_t>(std::min(exits[m], CurveLevels))];
    };
    std::int64_t m = 0;
    for (; m + static_cast<std::int64_t>(Tallies) <= memberCount; m += static_cast<std::int64_t>(Tallies)) {
        count(tally[0], m);
        count(tally[1], m + 1);
        count(tally[2], m + 2);
        count(tally[3], m + 3);
    }
    for (; m < memberCount; ++m)
        count(tally[0], m);
    std::array<std::int64_t, CurveLevels> change {};
    for (const auto& counts : tally)
        for (std::size_t level = 0; level < CurveLevels; ++level)
            change[level] += counts[level];

    // 100 × count is exact in a double, so one correctly rounded division
    // gives the nearest double to the percentage. Dividing first and then
    // multiplying would give 28.999999999999996 for 29 of 100.
    std::int64_t taking = 0;
    const auto divisor = static_cast<double>(memberCount);
    for (std::size_t level = 0; level < CurveLevels; ++level) {
        taking += change[level];
        curve[level] = static_cast<double>(taking * 100) / divisor;
    }
}

}
