/*
 * Builds member tables and reaction curves from short lists of threshold groups; CurveOf passes
 * the table from MembersOf to the model's own BuildReactionCurve.
 */
#pragma once

#include "model/MemberTable.h"
#include "model/ReactionCurve.h"

#include <initializer_list>

namespace tolvane::test {

// `count` members with the same entry and exit thresholds.
struct MemberGroup {
    std::int64_t count;
    std::int32_t entry;
    std::int32_t exit;
};

inline MemberTable MembersOf(std::initializer_list<MemberGroup> groups)
{
    MemberTable table;
    for (const auto& group : groups) {
        for (std::int64_t m = 0; m < group.count; ++m)
            table.Add(group.entry, group.exit);
        // Raised by the whole group's count, apart from the Add calls.
        table.RowCount += group.count;
    }
    return table;
}

inline Curve CurveOf(std::initializer_list<MemberGroup> groups)
{
    // Starts zeroed, before the build fills it.
    Curve curve {};
    BuildReactionCurve(MembersOf(groups), curve);
    return curve;
}

}
