/*
 * Turns small populations into reaction curves and compares what the analysis finds in them with
 * fixed results. The tests share one path: members are counted into a table, BuildReactionCurve
 * makes a curve from it whose value at level j is the percentage taking part at j, and
 * FindEquilibria, FindCrossings, Sweep or RunLevels reads that curve. Sweep also needs the
 * equilibria of the same curve, because its rows refer to their cycles by index. The tests keep no
 * state between them, so they can run in any order.
 */
#include "model/Analysis.h"
#include "model/MemberFile.h"
#include "model/Population.h"
#include "tests/support/Members.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tolvane {
namespace {

using test::CurveOf;

// The classic cascade: entries 0, 1, … 99, nobody leaves; `moved` moves the member at 1 to 2.
Curve Cascade(bool moved)
{
    // Each of the hundred members weighs 1 %, so the curve at level j is the number of entries at
    // or below j. Unmoved, that is j + 1 up to 99, and no level below 100 holds itself. Moved,
    // nobody enters at 1: the curve is 1 at both 0 and 1 and jumps to 3 at 2.
    MemberTable members;
    for (int entry = 0; entry < 100; ++entry)
        members.Add(moved && entry == 1 ? 2 : entry, NeverExits);
    Curve curve {};
    BuildReactionCurve(members, curve);
    return curve;
}

// Both ends are included, so Span(2, 99) has 98 levels. `to` must not be below from - 1: the size
// would be negative before the cast and huge after it.
std::vector<int> Span(int from, int to)
{
    std::vector<int> levels(static_cast<std::size_t>(to - from + 1));
    std::iota(levels.begin(), levels.end(), from);
    return levels;
}

// The first list is a copy that grows in place. Nothing is sorted, so the lower span has to come
// first to match a basin in ascending order.
std::vector<int> Join(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Compared as whole vectors, so the order of levels and basin counts. Basins list starts from 0 to
// 99; a cycle at 100 therefore does not appear in its own basin.
struct ExpectedCycle {
    std::vector<int> levels;
    CycleKind kind;
    std::vector<int> basin;
};

struct MapCase {
    const char* name;
    Curve curve;
    std::vector<ExpectedCycle> cycles;
    // Each level whose start ends in another cycle than the start just below it. Basins 0 to 29,
    // 30 and 31 to 99 give 30 and 31; a basin in two pieces around another, 0 to 39 and 80 to 99,
    // gives 40 and 80.
    std::vector<int> tippingBoundaries;
    // The lowest start from which all starts up to 99 end in the highest attracting cycle. It is
    // empty when 99 itself ends elsewhere, as in the last case, where 99 falls to 0 and the
    // highest attracting cycle is 60.
    std::optional<int> criticalMass;
    // Between two whole levels the curve counts as a straight line. With 0 at 39 and 60 at 40 it
    // meets the diagonal where 60t = 39 + t, so t = 39/59 and the crossing lies at 39 + 39/59.
    std::vector<std::tuple<double, double, CrossingKind>> crossings;
};

// Populations whose maps are known by hand; the comments give the map.
TEST(Equilibria, SmallPopulationsWithKnownMaps)
{
    const MapCase cases[] = {
        { "the cascade: j to j + 1, all the way up", Cascade(false), { { { 100 }, CycleKind::Attracting, Span(0, 99) } }, {}, 0,
            { { 100, 100, CrossingKind::Stable } } },
        { "the cascade without the member at 1: 0 and 1 stay at 1", Cascade(true),
            { { { 1 }, CycleKind::Attracting, { 0, 1 } }, { { 100 }, CycleKind::Attracting, Span(2, 99) } }, { 2 }, 2,
            { { 1, 1, CrossingKind::Touching }, { 100, 100, CrossingKind::Stable } } },
        { "30 % at 30 exactly, all above: 30 holds only itself", CurveOf({ { 30, 30, NeverExits }, { 70, 31, NeverExits } }),
            { { { 0 }, CycleKind::Attracting, Span(0, 29) }, { { 30 }, CycleKind::Isolated, { 30 } }, { { 100 }, CycleKind::Attracting, Span(31, 99) } },
            { 30, 31 }, 31, { { 0, 0, CrossingKind::Stable }, { 30, 30, CrossingKind::Unstable }, { 100, 100, CrossingKind::Stable } } },
        { "75 below 30, 100 up to 59, 50 above: an attracting swing 50, 100",
            CurveOf({ { 2, 0, 60 }, { 1, 0, NeverExits }, { 1, 30, NeverExits } }), { { { 50, 100 }, CycleKind::Attracting, Span(0, 99) } }, {}, 0,
            // From above to below, but falling by 50: runs swing past it.
            { { 59 + 41.0 / 51, 59 + 41.0 / 51, CrossingKind::Unstable } } },
        { "54 and 55 swap, reached from nowhere else; 100 gives 45, all else 0",
            CurveOf({ { 54, 54, 56 }, { 1, 54, 55 }, { 45, 100, NeverExits } }),
            { { { 0 }, CycleKind::Attracting, Join(Span(0, 53), Span(56, 99)) }, { { 54, 55 }, CycleKind::Isolated, { 54, 55 } } }, { 54, 56 }, 56,
            // 55 at 54 and 54 at 55: a slope of exactly -1 between them.
            { { 0, 0, CrossingKind::Stable }, { 53 + 53.0 / 54, 53 + 53.0 / 54, CrossingKind::Unstable }, { 54.5, 54.5, CrossingKind::Neutral } } },
        { "everyone enters at 100: 100 holds, no start reaches it", CurveOf({ { 10, 100, NeverExits } }),
            { { { 0 }, CycleKind::Attracting, Span(0, 99) }, { { 100 }, CycleKind::Unreached, {} } }, {}, 0,
            { { 0, 0, CrossingKind::Stable }, { 100, 100, CrossingKind::Unstable } } },
        { "60 from 40 to 79, 0 above: the top basin is not at the top", CurveOf({ { 60, 40, 80 }, { 40, 100, NeverExits } }),
            { { { 0 }, CycleKind::Attracting, Join(Span(0, 39), Span(80, 99)) }, { { 60 }, CycleKind::Attracting, Span(40, 79) } }, { 40, 80 }, std::nullopt,
            { { 0, 0, CrossingKind::Stable }, { 39 + 39.0 / 59, 39 + 39.0 / 59, CrossingKind::Unstable }, { 60, 60, CrossingKind::Stable } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = FindEquilibria(c.curve);
        // A failed ASSERT leaves the whole test, which keeps the loop below from indexing past the
        // shorter list but also skips the remaining cases.
        ASSERT_EQ(result.cycles.size(), c.cycles.size());
        for (std::size_t i = 0; i < c.cycles.size(); ++i) {
            EXPECT_EQ(result.cycles[i].levels, c.cycles[i].levels) << i;
            // Names instead of enumerators make a failure print words, and the std::string on one
            // side makes this a comparison of text.
            EXPECT_EQ(CycleKindName(result.cycles[i].kind), std::string(CycleKindName(c.cycles[i].kind))) << i;
            EXPECT_EQ(result.cycles[i].basin, c.cycles[i].basin) << i;
        }
        EXPECT_EQ(result.tippingBoundaries, c.tippingBoundaries);
        EXPECT_EQ(result.criticalMass, c.criticalMass);
        EXPECT_EQ(result.noCriticalMass.empty(), c.criticalMass.has_value()) << result.noCriticalMass;

        const auto crossings = FindCrossings(c.curve);
        ASSERT_EQ(crossings.size(), c.crossings.size());
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            EXPECT_DOUBLE_EQ(crossings[i].from, std::get<0>(c.crossings[i])) << i;
            EXPECT_DOUBLE_EQ(crossings[i].to, std::get<1>(c.crossings[i])) << i;
            EXPECT_EQ(crossings[i].kind, std::get<2>(c.crossings[i])) << i;
        }
    }
}

TEST(Equilibria, ACrossingIsJudgedByItsSlope)
{
    // The tent: entries 0 … 49 and exits 50 … 99, one member each. The curve
    // climbs 2 a level to 100 at 49 and falls 2 a level after 50; it meets the
    // diagonal at 66 from above, yet runs near 66 move away, overshooting
    // further each step. Once judged stable by the sides alone.
    MemberTable tent;
    for (int entry = 0; entry < 50; ++entry)
        tent.Add(entry, entry + 50);
    Curve curve {};
    BuildReactionCurve(tent, curve);
    // One member is 2 %. At 20 the 21 members with entries 0 to 20 are in, giving 42; at 80 the 19
    // with exits 81 to 99 are left, giving 38. This pins both slopes before the crossing is
    // judged.
    ASSERT_EQ(curve[20], 42);
    ASSERT_EQ(curve[80], 38);
    const auto crossings = FindCrossings(curve);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0].from, 66);
    EXPECT_EQ(crossings[0].kind, CrossingKind::Unstable);
    EXPECT_STREQ(CrossingKindName(CrossingKind::Neutral), "neutral");
}

// The populations in which the old "critical mass" misled.
TEST(Equilibria, CriticalMassHoldsForScatteredBasins)
{
    auto curveOf = [](PopulationPlan plan, int dataSet) {
        Curve curve {};
        BuildReactionCurve(ParseMembers(GeneratePopulation(plan), dataSet), curve);
        return curve;
    };
    {
        SCOPED_TRACE("98 of 100 starts end at 97; 98 and 99 end at 98");
        PopulationPlan plan;
        plan.members = 200;
        plan.entry0 = *ParseDistribution("normal:35,30", false);
        plan.seed = 3;
        const auto result = FindEquilibria(curveOf(plan, 0));
        // The unreached cycle, listed after 98, does not count as the highest one here; otherwise
        // no start would lead to it and there would be no critical mass.
        EXPECT_EQ(result.criticalMass, 98);
        ASSERT_EQ(result.cycles.size(), 3u);
        EXPECT_EQ(result.cycles[0].basin, Span(0, 97));
        EXPECT_EQ(result.cycles[1].levels, std::vector<int> { 98 });
        EXPECT_EQ(result.cycles[2].kind, CycleKind::Unreached);
    }
    {
        SCOPED_TRACE("start 99 ends at 0, below the highest attracting cycle");
        PopulationPlan plan;
        plan.members = 100;
        plan.seed = 1;
        const auto result = FindEquilibria(curveOf(plan, 1));
        // One stray start at the very top is enough: no level exists from which all higher starts
        // reach the swing between 28 and 68.
        EXPECT_EQ(result.criticalMass, std::nullopt);
        EXPECT_EQ(result.noCriticalMass, "start 99 ends in 0, not in the highest attracting cycle 28 68");
    }
}

TEST(Equilibria, ZeroCurveHoldsAtZero)
{
    Curve zeros {};
    auto result = FindEquilibria(zeros);
    ASSERT_EQ(result.cycles.size(), 1u);
    EXPECT_EQ(result.cycles[0].levels, std::vector<int> { 0 });
    EXPECT_EQ(result.cycles[0].basin, Span(0, 99));
    EXPECT_EQ(result.criticalMass, 0);
}

TEST(Sweep, FinalLevelIsWhereTheStepsLead)
{
    auto curve = Cascade(false);
    auto equilibria = FindEquilibria(curve);
    auto rows = Sweep(curve, equilibria);
    ASSERT_EQ(rows.size(), 100u);
    for (const auto& row : rows) {
        EXPECT_EQ(row.final, std::min(row.start + 50, 100)) << row.start;
        // Without a RunLength the sweep takes 50 steps, also for a start such as 70 that has
        // reached 100 after 30 of them.
        EXPECT_EQ(row.steps, 50);
        EXPECT_EQ(equilibria.cycles[row.cycle].levels, std::vector<int> { 100 });
    }
    // Until settled, each start takes the steps it needs to reach 100.
    for (const auto& row : Sweep(curve, equilibria, RunLength { 50, true })) {
        // With the flag set, the 50 is no limit: start 0 needs 100 steps and gets them.
        EXPECT_EQ(row.final, 100) << row.start;
        EXPECT_EQ(row.steps, 100 - row.start) << row.start;
    }
    // A swing: 60 → 50 → 100 → 50 …, settled at once on 50.
    auto swing = CurveOf({ { 2, 0, 60 }, { 1, 0, NeverExits }, { 1, 30, NeverExits } });
    // Seven is odd, which decides the side of the swing: from 60 the odd steps land on 50, while
    // from 0, which first passes through 75, the odd steps from the third on land on 100.
    auto swingRows = Sweep(swing, FindEquilibria(swing), RunLength { 7, false });
    EXPECT_EQ(swingRows[60].final, 50);
    EXPECT_EQ(swingRows[0].final, 100);  // 0 → 75 → 50 → 100 → …, seven steps
}

TEST(Runs, RunLevelsStopWhereAsked)
{
    auto curve = Cascade(false);
    // The start is part of the result, so three steps give four levels. A start of 31.5 moves like
    // 31, since the 32 entries from 0 to 31 lie below it; a curve drawn between whole levels would
    // give 32.5.
    EXPECT_EQ(RunLevels(curve, 31.5, RunLength { 3, false }), (std::vector<double> { 31.5, 32, 33, 34 }));
    const auto settled = RunLevels(curve, 97.25, RunLength { 1, true });
    EXPECT_EQ(settled, (std::vector<double> { 97.25, 98, 99, 100 }));
    // A whole start already on its cycle has settled before any step.
    EXPECT_EQ(RunLevels(curve, 100, RunLength { 50, true }).size(), 1u);
}

}
}
