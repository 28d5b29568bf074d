/*
 * Checks BuildReactionCurve, which turns a table of entry and exit thresholds into the percentage
 * of members taking part at each level from 0 to 100. Small hand-made tables go through Build, and
 * the results are compared as exact doubles, without tolerance.
 */
#include "model/Errors.h"
#include "model/ReactionCurve.h"
#include "tests/support/Members.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

using test::MembersOf;

// `count` members who take part from level 0 on, the rest only at level 100.
MemberTable Split(int count, int memberCount)
{
    // At level 0 exactly `count` of `memberCount` take part, so curve[0] is that one fraction as a
    // percentage.
    return MembersOf({ { count, 0, NeverExits }, { memberCount - count, 100, NeverExits } });
}

Curve Build(const MemberTable& members)
{
    Curve curve {};
    BuildReactionCurve(members, curve);
    return curve;
}

void ExpectLevels(const Curve& curve, int from, int to, double value)
{
    for (int level = from; level <= to; ++level)
        EXPECT_EQ(curve[level], value) << "level " << level;
}

TEST(ReactionCurve, CountsMembersBetweenEntryAndExit)
{
    {
        SCOPED_TRACE("one member who never leaves");
        ExpectLevels(Build(MembersOf({ { 1, 0, NeverExits } })), 0, 100, 100);
    }
    {
        SCOPED_TRACE("one member from 30 to 70");
        // The entry level is included and the exit level is not: 30 to 70 takes part at 30 … 69.
        auto curve = Build(MembersOf({ { 1, 30, 70 } }));
        ExpectLevels(curve, 0, 29, 0);
        ExpectLevels(curve, 30, 69, 100);
        ExpectLevels(curve, 70, 100, 0);
    }
    {
        SCOPED_TRACE("entry 100 counts at 100 only, exit 100 counts up to 99");
        // At 99 only the second member takes part; at 100 it has left and the first has come in,
        // so the share stays at 50.
        auto curve = Build(MembersOf({ { 1, 100, NeverExits }, { 1, 50, 100 } }));
        ExpectLevels(curve, 0, 49, 0);
        ExpectLevels(curve, 50, 99, 50);
        ExpectLevels(curve, 100, 100, 50);
    }
    {
        SCOPED_TRACE("two thirds");
        auto curve = Build(MembersOf({ { 1, 0, NeverExits }, { 1, 0, NeverExits }, { 1, 50, NeverExits } }));
        ExpectLevels(curve, 0, 49, 66.66666666666667);
        ExpectLevels(curve, 50, 100, 100);
    }
}

TEST(ReactionCurve, StoresTheNearestDouble)
{
    // Dividing first would miss these: 29 / 100.0 * 100 is 28.999999999999996 in doubles. The
    // simulation cuts levels to whole numbers, so such a value would count as 28 instead of 29.
    EXPECT_EQ(Build(Split(29, 100))[0], 29.0);
    EXPECT_EQ(Build(Split(57, 100))[0], 57.0);
    EXPECT_EQ(Build(Split(29, 50))[0], 58.0);
    EXPECT_EQ(Build(Split(23, 80))[0], 28.75);
    EXPECT_EQ(Build(Split(1, 3))[0], 33.333333333333336);
}

TEST(ReactionCurve, WholePercentagesAreExactForEveryPopulationUpTo300)
{
    for (int memberCount = 1; memberCount <= 300; ++memberCount) {
        for (int count = 0; count <= memberCount; ++count) {
            // Only whole percentages are compared: 3 of 12 gives 300 / 12 = 25, while 1 of 3 is
            // skipped.
            if (count * 100 % memberCount != 0)
                continue;
            ASSERT_EQ(Build(Split(count, memberCount))[0], count * 100 / memberCount) << count << " of " << memberCount;
        }
    }
}

TEST(ReactionCurve, NoMembersIsAnInvalidOperationAndLeavesZeros)
{
    Curve curve;
    // Filled beforehand so that the zeros found after the error must have been written by the
    // failing call.
    curve.fill(42.0);
    const auto error = test::Thrown<InvalidFloatOperation>([&] { BuildReactionCurve(MemberTable {}, curve); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_STREQ(error->what(), "不正な浮動小数点数演算命令");
    ExpectLevels(curve, 0, 100, 0);
}

}
}
