#include "ReactionCurve.h"

#include "Errors.h"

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
    // then the number taking part. Members who never leave have no exit here.
    CurveChanges change {};
    for (int entry = 0; entry < EntryLevels; ++entry) {
        for (int exit = entry + 1; exit < NeverExitSlot; ++exit) {
            const std::int64_t count = members.Count(entry, exit);
            change[static_cast<std::size_t>(entry)] += count;
            change[static_cast<std::size_t>(exit)] -= count;
        }
        change[static_cast<std::size_t>(entry)] += members.Count(entry, NeverExitSlot);
    }

    CurveFromChanges(change, memberCount, curve);
}

void CurveFromChanges(const CurveChanges& change, std::int64_t memberCount, Curve& curve)
{
    curve.fill(0.0);
    if (memberCount == 0)
        throw InvalidFloatOperation();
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
