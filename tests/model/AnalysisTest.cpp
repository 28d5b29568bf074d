#include "model/Analysis.h"
#include "tests/support/Members.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tolvane {
namespace {

using test::CurveOf;

// The classic cascade: entries 0, 1, … 99, nobody leaves; `moved` moves the member at 1 to 2.
Curve Cascade(bool moved)
{
    MemberTable members;
    for (int entry = 0; entry < 100; ++entry)
        members.Add(moved && entry == 1 ? 2 : entry, NeverExits);
    Curve curve {};
    BuildReactionCurve(members, curve);
    return curve;
}

std::vector<int> Span(int from, int to)
{
    std::vector<int> levels(static_cast<std::size_t>(to - from + 1));
    std::iota(levels.begin(), levels.end(), from);
    return levels;
}

void ExpectAttractor(const Attractor& attractor, std::vector<int> levels, CycleKind kind, std::vector<int> basin)
{
    EXPECT_EQ(attractor.levels, levels);
    EXPECT_EQ(attractor.kind, kind);
    EXPECT_EQ(attractor.basin, basin);
}

TEST(Equilibria, CascadeClimbsToEveryone)
{
    auto result = FindEquilibria(Cascade(false));
    ASSERT_EQ(result.attractors.size(), 1u);
    ExpectAttractor(result.attractors[0], { 100 }, CycleKind::Stable, Span(0, 99));
    EXPECT_EQ(result.criticalMass, 0);
}

TEST(Equilibria, CascadeStopsAtOneWithoutTheMemberAtOne)
{
    auto result = FindEquilibria(Cascade(true));
    ASSERT_EQ(result.attractors.size(), 2u);
    ExpectAttractor(result.attractors[0], { 1 }, CycleKind::Stable, { 0, 1 });
    ExpectAttractor(result.attractors[1], { 100 }, CycleKind::Stable, Span(2, 99));
    EXPECT_EQ(result.criticalMass, 2);
}

TEST(Equilibria, TippingPointAtThirty)
{
    // 30 members join at 30, 70 at 31: below 30 nobody, at 30 exactly 30 %, above all.
    auto result = FindEquilibria(CurveOf({ { 30, 30, NeverExits }, { 70, 31, NeverExits } }));
    ASSERT_EQ(result.attractors.size(), 3u);
    ExpectAttractor(result.attractors[0], { 0 }, CycleKind::Stable, Span(0, 29));
    ExpectAttractor(result.attractors[1], { 30 }, CycleKind::Tipping, { 30 });
    ExpectAttractor(result.attractors[2], { 100 }, CycleKind::Stable, Span(31, 99));
    EXPECT_EQ(result.criticalMass, 31);
}

TEST(Equilibria, ExitThresholdsSwingBetweenTwoLevels)
{
    // 75 % below 30, 100 % from 30 to 59, 50 % from 60 on: 50 → 100 → 50 …
    auto curve = CurveOf({ { 2, 0, 60 }, { 1, 0, NeverExits }, { 1, 30, NeverExits } });
    auto result = FindEquilibria(curve);
    ASSERT_EQ(result.attractors.size(), 1u);
    ExpectAttractor(result.attractors[0], { 50, 100 }, CycleKind::Cycle, Span(0, 99));
    EXPECT_EQ(result.criticalMass, std::nullopt);

    auto rows = Sweep(curve, result);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0].final, 50);    // 0 → 75 → 50 → 100 → 50 …
    EXPECT_EQ(rows[60].final, 100);  // 60 → 50 → 100 → 50 …
    EXPECT_EQ(rows[60].attractor, 0u);
}

TEST(Sweep, FinalLevelIsWhereFiftyStepsLead)
{
    auto curve = Cascade(false);
    auto equilibria = FindEquilibria(curve);
    auto rows = Sweep(curve, equilibria);
    ASSERT_EQ(rows.size(), 100u);
    for (const auto& row : rows) {
        EXPECT_EQ(row.final, std::min(row.start + 50, 100)) << row.start;
        EXPECT_EQ(equilibria.attractors[row.attractor].levels, std::vector<int> { 100 });
    }
}

TEST(Equilibria, ZeroCurveHoldsAtZero)
{
    Curve zeros {};
    auto result = FindEquilibria(zeros);
    ASSERT_EQ(result.attractors.size(), 1u);
    ExpectAttractor(result.attractors[0], { 0 }, CycleKind::Stable, Span(0, 99));
    EXPECT_EQ(result.criticalMass, 0);
}

}
}
