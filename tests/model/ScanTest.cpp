/*
 * Tests the way from a description of thresholds to the level at which a crowd settles. A
 * PopulationPlan becomes either a MemberTable or a set of curve changes, and both lead to a Curve,
 * which Settle follows from a start level until it repeats. The scans run over the values of a
 * ScanGrid and hand their rows to a callback in blocks. Small crowds are checked against results
 * worked by hand; elsewhere two routes to the same result are compared.
 */
#include "model/MemberFile.h"
#include "model/Population.h"
#include "model/Scan.h"
#include "tests/support/Members.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(Crowds, QuantileCrowdsTakeTheMiddleOfEachShare)
{
    EXPECT_DOUBLE_EQ(NormalQuantile(0.975), 1.959963984540054);
    EXPECT_DOUBLE_EQ(NormalQuantile(0.5), 0.0);
    EXPECT_DOUBLE_EQ(NormalQuantile(0.025), -1.959963984540054);
    // Far out in the tail the check allows an absolute error of 1e-12 instead of the few ulps of
    // EXPECT_DOUBLE_EQ.
    EXPECT_NEAR(NormalQuantile(1e-10), -6.361340902404056, 1e-12);

    struct Case {
        const char* distribution;
        std::int64_t members;
        std::vector<long long> values;
    };
    // Normal values go to the nearest whole number: 13.497 gives 13, 21.814 gives 22 and 36.503
    // gives 37. For uniform:0,9 the first of five members sits at p = 0.1, and 0.1 × 10 numbers
    // gives 1.
    const Case cases[] = {
        // p = 1/8, 3/8, 5/8, 7/8: 25 ∓ 10 × 1.1503 and 25 ∓ 10 × 0.3186.
        { "normal:25,10", 4, { 13, 22, 28, 37 } },
        // p = 0.5: the mean itself.
        { "normal:25,10", 1, { 25 } },
        // σ = 0: everyone at the mean.
        { "normal:25,0", 3, { 25, 25, 25 } },
        // The whole numbers 0 … 9 spread evenly over five members.
        { "uniform:0,9", 5, { 1, 3, 5, 7, 9 } },
        { "uniform:0,99", 100, {} },
        { "ladder", 3, { 0, 1, 2 } },
        { "const:7", 2, { 7, 7 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distribution);
        const auto distribution = *ParseDistribution(c.distribution, false);
        std::vector<long long> values;
        for (std::int64_t member = 0; member < c.members; ++member)
            values.push_back(QuantileValue(distribution, member, c.members));
        // An empty list marks the row that is too long to write out; it is checked by the loop
        // instead.
        if (c.values.empty()) {
            // Each of 0 … 99 exactly once.
            for (long long value = 0; value < 100; ++value)
                EXPECT_EQ(values[static_cast<std::size_t>(value)], value);
        } else {
            EXPECT_EQ(values, c.values);
        }
    }
}

TEST(Crowds, EntriesAboveOneHundredNeverJoin)
{
    PopulationPlan plan;
    plan.members = 4;
    plan.entry0 = *ParseDistribution("uniform:-30,130", false);  // 161 whole numbers in four: -10, 30, 70, 110
    plan.exit0 = *ParseDistribution("never", true);
    // For the random crowd the comparison with the written file holds only if both calls draw the
    // same members from the same plan.
    for (const Crowd crowd : { Crowd::Quantile, Crowd::Random }) {
        const MemberTable members = CrowdMembers(plan, 0, crowd);
        EXPECT_EQ(members.RowCount, 4);
        EXPECT_EQ(members.MemberCount(), 4);
        // Every crowd is what the data file of the same plan holds.
        const MemberTable written = ParseMembers(GeneratePopulation(plan, crowd), 0);
        // Entries are compared in the never-exit slot alone, because the plan's exit distribution
        // is "never".
        for (int entry = 0; entry <= 100; ++entry)
            EXPECT_EQ(members.Count(entry, NeverExitSlot), written.Count(entry, NeverExitSlot)) << entry;
    }
    const MemberTable quantile = CrowdMembers(plan, 0, Crowd::Quantile);
    EXPECT_EQ(quantile.Count(0, NeverExitSlot), 1);    // -10 counts as 0
    EXPECT_EQ(quantile.Count(100, NeverExitSlot), 1);  // 110 counts as 100: joins only when everyone has
    // The curve builder's changes agree with the table.
    const CrowdChanges changes = CrowdCurveChanges(plan, 0, Crowd::Quantile);
    // The member at 110 has to be counted here too: it sits in entries[100] and in the total of
    // four.
    EXPECT_EQ(changes.members, 4);
    EXPECT_EQ(changes.entries[100], 1);
}

TEST(Scan, GridValuesAreTheDecimalsTheyName)
{
    const auto grid = *ScanGrid::Parse("0", "40", "0.1");
    // Both ends belong to the grid: 40 / 0.1 is 400 steps, hence 401 values.
    EXPECT_EQ(grid.Count(), 401);
    EXPECT_EQ(grid.Value(121), 12.1);  // 121 × 0.1 in doubles is 12.100000000000001
    EXPECT_EQ(grid.Value(400), 40.0);
    const auto fine = *ScanGrid::Parse("0.5", "1", "0.01");
    EXPECT_EQ(fine.Count(), 51);
    EXPECT_EQ(fine.Value(3), 0.53);
    // The bounds may be written with an exponent: 1e1 is 10, so the values are 0, 2.5, 5, 7.5 and
    // 10.
    const auto exponent = *ScanGrid::Parse("0", "1e1", "2.5");
    EXPECT_EQ(exponent.Count(), 5);
    EXPECT_EQ(exponent.Value(4), 10.0);
    EXPECT_FALSE(ScanGrid::Parse("0", "x", "1"));
}

TEST(Scan, SettlingFindsTheCycleAndItsSteps)
{
    // The cascade: from 0 up one level a step to 100.
    MemberTable ladder;
    // One hundred members with entries 0 to 99: at level n those with entries up to n take part,
    // which is n + 1 of them, until all 100 have joined.
    for (int entry = 0; entry < 100; ++entry)
        ladder.Add(entry, NeverExits);
    Curve curve {};
    BuildReactionCurve(ladder, curve);
    const auto fromNobody = Settle(curve, 0);
    EXPECT_EQ(fromNobody.final, 100);
    EXPECT_EQ(fromNobody.cycle, std::vector<int> { 100 });
    EXPECT_EQ(fromNobody.steps, 100);
    // A start between whole levels works as well: at 99.5 all entries up to 99 are met, so one
    // step reaches 100.
    EXPECT_EQ(Settle(curve, 99.5).steps, 1);
    EXPECT_EQ(Settle(curve, 100).steps, 0);

    // A swing 50 ↔ 100, entered from 0 in two steps (0 → 75 → 50).
    const auto swing = test::CurveOf({ { 2, 0, 60 }, { 1, 0, NeverExits }, { 1, 30, NeverExits } });
    const auto settled = Settle(swing, 0);
    EXPECT_EQ(settled.cycle, (std::vector<int> { 50, 100 }));
    EXPECT_EQ(settled.final, 50);
    // Only the steps before the cycle count, not those around it.
    EXPECT_EQ(settled.steps, 2);
}

struct Scanned {
    std::vector<double> values;
    std::vector<int> finals;
};

// Flattens the blocks of rows into two parallel lists, so that a test can compare all final levels
// at once, however the scan divides its rows.
Scanned QuantileScan(ScanSetup setup)
{
    Scanned scanned;
    RunQuantileScan(setup, [&](std::vector<QuantileRow>& rows) {
        for (const auto& row : rows) {
            scanned.values.push_back(row.value);
            scanned.finals.push_back(row.settling.final);
        }
    });
    return scanned;
}

TEST(Scan, SmallScansWithKnownOutcomes)
{
    struct Case {
        const char* name;
        std::string members;
        std::string entry;
        const char* from;
        const char* to;
        const char* step;
        double start;
        std::vector<int> finals;
    };
    // The letter in a row is the scanned variable: N for the number of members, S for the spread
    // and C for the constant. With const:C from 0 to 3 only C = 0 moves anyone, as nobody else's
    // threshold is met at level 0.
    const Case cases[] = {
        { "a ladder of any length riots", "N", "ladder", "1", "4", "1", 0, { 100, 100, 100, 100 } },
        { "const thresholds: only 0 starts anything", "100", "const:C", "0", "3", "1", 0, { 100, 0, 0, 0 } },
        { "σ = 0: everyone at 25, nothing from 0", "100", "normal:25,S", "0", "0", "1", 0, { 0 } },
        { "σ = 0 from 25: everyone joins", "100", "normal:25,S", "0", "0", "1", 25, { 100 } },
        { "everyone above 100 never joins: nothing moves", "10", "const:C", "150", "150", "1", 0, { 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScanSetup setup;
        // The variable is derived from the row: N if the member count is "N", else S if the entry
        // ends in ",S", else C. A new row with another letter needs a new branch here.
        setup.plan.variable = c.members == "N" ? "N" : c.entry.ends_with(",S") ? "S"
                                                                               : "C";
        setup.plan.members = c.members;
        setup.plan.distributions[0] = c.entry;
        setup.plan.distributions[1] = "never";
        setup.grid = *ScanGrid::Parse(c.from, c.to, c.step);
        setup.start = c.start;
        EXPECT_EQ(QuantileScan(setup).finals, c.finals);
    }
}

TEST(Scan, SameOutputOnAnyNumberOfThreadsAndShards)
{
    ScanSetup setup;
    setup.plan.variable = "S";
    setup.plan.distributions[0] = "normal:25,S";
    setup.grid = *ScanGrid::Parse("8", "16", "0.5");
    setup.crowd = Crowd::Random;
    setup.repeats = 50;
    setup.seed = 99;
    // Each run works on its own copy of the setup, so only threads and shards differ between runs;
    // seed and repeats stay the same.
    auto run = [&](int threads, int shard, int shards) {
        ScanSetup copy = setup;
        copy.threads = threads;
        copy.shardIndex = shard;
        copy.shardCount = shards;
        std::vector<std::pair<std::int64_t, double>> rows;
        RunRandomScan(copy, [&](std::vector<RandomRow>& block) {
            for (const auto& row : block)
                rows.emplace_back(row.index, row.mean);
        });
        return rows;
    };
    const auto one = run(1, 0, 1);
    // From 8 to 16 by 0.5 makes 17 rows. The ASSERT also guards front() and back() at the end,
    // which need a row.
    ASSERT_EQ(one.size(), 17u);
    // The means are compared as exact doubles, so even a different order of summing inside a row
    // could fail here.
    EXPECT_EQ(run(2, 0, 1), one);
    EXPECT_EQ(run(3, 0, 1), one);
    // The shards use different thread counts, two for the first and one for the others, so both
    // ways of dividing the work are mixed.
    auto shards = run(2, 0, 3);
    for (int shard = 1; shard < 3; ++shard) {
        const auto part = run(1, shard, 3);
        shards.insert(shards.end(), part.begin(), part.end());
    }
    // Pairs sort by row index first, which puts the joined shards back into grid order whichever
    // rows each shard took.
    std::sort(shards.begin(), shards.end());
    EXPECT_EQ(shards, one);
    // Random crowds at σ = 8 mostly stay low, at σ = 16 mostly riot.
    EXPECT_LT(one.front().second, 20);
    EXPECT_GT(one.back().second, 80);
}

}
}

namespace tolvane {
namespace {

TEST(Crowds, QuantileChangesMatchMemberByMember)
{
    // The fast runs of equal members against every member counted one by one.
    const char* entries[] = { "normal:25,10", "normal:40,30", "uniform:-30,130", "ladder", "const:7", "normal:25,0" };
    const char* exits[] = { "never", "normal:60,15", "const:30", "uniform:0,200" };
    for (const char* entry : entries) {
        for (const char* exit : exits) {
            for (std::int64_t members : { 1, 7, 100, 1000, 12345 }) {
                SCOPED_TRACE(std::string(entry) + " " + exit + " " + std::to_string(members));
                PopulationPlan plan;
                plan.members = members;
                // This test fills the second pair of distributions and passes 1 below, where the
                // earlier crowd test uses the first pair and 0.
                plan.entry1 = *ParseDistribution(entry, false);
                plan.exit1 = *ParseDistribution(exit, true);
                const MemberTable table = CrowdMembers(plan, 1, Crowd::Quantile);
                const CrowdChanges changes = CrowdCurveChanges(plan, 1, Crowd::Quantile);
                // The totals must agree before the curves are built, because CurveFromChanges
                // takes the total as an argument.
                ASSERT_EQ(changes.members, table.MemberCount());
                if (changes.members == 0)
                    continue;
                Curve fromTable {}, fromChanges {};
                BuildReactionCurve(table, fromTable);
                CurveFromChanges(changes.change, changes.members, fromChanges);
                // Compares the complete curves, so a change booked at a wrong level shows even
                // when the totals match.
                EXPECT_EQ(fromChanges, fromTable);
            }
        }
    }
}

}
}
