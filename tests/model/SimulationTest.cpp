/*
 * Checks the simulation that starts at a level drawn from a seed and then follows a reaction curve
 * step by step. The seed is advanced once and scaled to a start in 0 … 100, and from then on each
 * level is the curve's value at the level before. Further tests cover RunSeeds, which derives the
 * seeds of many runs from one.
 */
#include "model/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

// Seeds whose first advance gives 0 and 2^32 - 1, found by hand from the
// inverse of 134775813 modulo 2^32.
constexpr std::uint32_t SeedAdvancingToZero = 649090867u;
constexpr std::uint32_t SeedAdvancingToMax = 1298181734u;

TEST(Generator, StartLevelsComeFromTheAdvancedSeed)
{
    // Advancing multiplies by 134775813 and adds 1, modulo 2^32, so 0 gives 1 and 1 gives
    // 134775814.
    EXPECT_EQ(AdvanceSeed(0), 1u);
    EXPECT_EQ(AdvanceSeed(1), 134775814u);
    EXPECT_EQ(AdvanceSeed(SeedAdvancingToZero), 0u);
    EXPECT_EQ(AdvanceSeed(SeedAdvancingToMax), 4294967295u);

    EXPECT_EQ(StartLevel(SeedAdvancingToZero), 0.0);
    // The start is the advanced seed × 100 / 2^32, here 1 × 100 / 2^32. Even the largest seed
    // stays just below 100.
    EXPECT_EQ(StartLevel(0), 2.3283064365386963e-08);
    EXPECT_EQ(StartLevel(1), 3.1379939522594213);
    EXPECT_EQ(StartLevel(42), 31.795745040290058);
    EXPECT_EQ(StartLevel(SeedAdvancingToMax), 99.99999997671694);
}

Curve Cascade()
{
    // 100 members entering at 0, 1, … 99, none leaving: j + 1 take part at level j.
    Curve curve {};
    for (int level = 0; level <= 100; ++level)
        curve[level] = std::min(level + 1, 100);
    return curve;
}

TEST(Simulation, IteratesTheCurveFromTheStart)
{
    auto levels = RunSimulation(Cascade(), 42);
    EXPECT_EQ(levels[0], 31.795745040290058);
    // The start is looked up at 31, whose value is 32; one more level per step gives 31 + 50 = 81
    // at step 50.
    EXPECT_EQ(levels[1], 32);
    EXPECT_EQ(levels[50], 81);
}

TEST(Simulation, LargestStartIndexesLevel99)
{
    Curve curve {};
    // The start of 99.99… is cut to 99, not rounded to 100, where it would find 5. The value 77.9
    // is cut in the same way.
    curve[99] = 77.9;
    curve[100] = 5;
    auto levels = RunSimulation(curve, SeedAdvancingToMax);
    EXPECT_EQ(levels[1], 77);
}

TEST(Simulation, ZeroCurveDropsToZeroAndStays)
{
    Curve zeros {};
    auto levels = RunSimulation(zeros, 12345);
    EXPECT_EQ(levels[0], 38.53505323641002);
    // levels[0] is the start itself, so the steps run from 1 up to and including StepCount.
    for (int step = 1; step <= StepCount; ++step)
        EXPECT_EQ(levels[step], 0) << step;
}

TEST(Simulation, FixedPointHolds)
{
    Curve curve {};
    curve.fill(100);
    curve[0] = 29;  // below 29 everything runs to 29, which maps onto itself
    for (int level = 1; level < 100; ++level)
        curve[level] = level < 40 ? 29.0 : 100.0;
    auto levels = RunSimulation(curve, SeedAdvancingToZero);
    for (int step = 1; step <= StepCount; ++step)
        EXPECT_EQ(levels[step], 29) << step;
}

}
}

namespace tolvane {
namespace {

TEST(RunSeeds, FirstKeptOthersWellMixed)
{
    const auto seeds = RunSeeds(42, 1000);
    ASSERT_EQ(seeds.size(), 1000u);
    EXPECT_EQ(seeds.front(), 42u);
    EXPECT_EQ(RunSeeds(42, 1000), seeds);
    // A shorter list is the beginning of a longer one, so asking for more runs keeps the earlier
    // ones unchanged.
    EXPECT_EQ(RunSeeds(42, 3), std::vector<std::uint32_t>(seeds.begin(), seeds.begin() + 3));
    EXPECT_NE(RunSeeds(43, 2)[1], seeds[1]);

    // Consecutive seeds would put the starts on a lattice, all gaps equal;
    // these are not, and they spread over the whole range.
    std::vector<double> starts;
    for (std::uint32_t seed : seeds)
        starts.push_back(StartLevel(seed));
    std::sort(starts.begin(), starts.end());
    std::vector<double> gaps;
    for (std::size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(starts[i] - starts[i - 1]);
    EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()), 2 * *std::min_element(gaps.begin(), gaps.end()));
    EXPECT_LT(starts.front(), 1.0);
    EXPECT_GT(starts.back(), 99.0);
    const auto below50 = std::count_if(starts.begin(), starts.end(), [](double start) { return start < 50; });
    // About 500 of 1000 are expected, with a standard deviation near 16, so the limits leave more
    // than four deviations on either side.
    EXPECT_GT(below50, 430);
    EXPECT_LT(below50, 570);
}

}
}
