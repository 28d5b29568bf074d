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
    EXPECT_EQ(AdvanceSeed(0), 1u);
    EXPECT_EQ(AdvanceSeed(1), 134775814u);
    EXPECT_EQ(AdvanceSeed(SeedAdvancingToZero), 0u);
    EXPECT_EQ(AdvanceSeed(SeedAdvancingToMax), 4294967295u);

    EXPECT_EQ(StartLevel(SeedAdvancingToZero), 0.0);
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
    EXPECT_EQ(levels[1], 32);
    EXPECT_EQ(levels[50], 81);
}

TEST(Simulation, LargestStartIndexesLevel99)
{
    Curve curve {};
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
