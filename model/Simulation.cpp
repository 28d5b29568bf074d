/*
 * Plays runs of levels over a curve: a seed fixes a fractional start and each later level is
 * looked up from the one before, so equal inputs repeat a run.
 */
#include "Simulation.h"

#include <cassert>
#include <cmath>

namespace tolvane {

double StartLevel(std::uint32_t seed)
{
    // Seed 0 advances to 1, so it starts at about 0.000000023, not 0.
    return static_cast<double>(AdvanceSeed(seed)) * 100.0 / 4294967296.0;
}

double NextLevel(const Curve& curve, double previous)
{
    // Levels are never negative, so truncation is the floor.
    auto index = static_cast<std::size_t>(previous);
    // Compiled out under NDEBUG, so callers must keep levels below the curve's size.
    assert(index < curve.size());
    return std::trunc(curve[index]);
}

Trajectory RunSimulation(const Curve& curve, std::uint32_t seed)
{
    Trajectory levels {};
    levels[0] = StartLevel(seed);
    for (int step = 1; step <= StepCount; ++step)
        levels[step] = NextLevel(curve, levels[step - 1]);
    return levels;
}

std::vector<std::uint32_t> RunSeeds(std::uint32_t first, int count)
{
    std::vector<std::uint32_t> seeds;
    std::uint64_t state = first;
    for (int run = 0; run < count; ++run) {
        if (run == 0) {
            seeds.push_back(first);
            continue;
        }
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t mixed = state;
        mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
        mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
        mixed ^= mixed >> 31;
        // Different states can share their upper 32 bits, so a seed may repeat.
        seeds.push_back(static_cast<std::uint32_t>(mixed >> 32));
    }
    return seeds;
}

}
