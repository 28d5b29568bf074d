#pragma once

#include "ReactionCurve.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tolvane {

inline constexpr int StepCount = 50;

// The levels x0 … x50 of one run: x0 the random start in [0, 100), the
// others whole numbers 0 … 100.
using Trajectory = std::array<double, StepCount + 1>;

// One step of the generator: seed × 134775813 + 1 modulo 2^32.
constexpr std::uint32_t AdvanceSeed(std::uint32_t seed)
{
    return seed * 134775813u + 1u;
}

// The start level drawn from a seed before its first advance:
// AdvanceSeed(seed) × 100 / 2^32, exact in a double.
double StartLevel(std::uint32_t seed);

// The level after `previous`: the curve at Trunc(previous), cut to a whole number.
double NextLevel(const Curve& curve, double previous);

// A whole run from the given seed.
Trajectory RunSimulation(const Curve& curve, std::uint32_t seed);

// Seeds for `count` runs from one first seed: the first run keeps it, the
// others come from a well-mixed sequence derived from it (SplitMix64), so
// that their starts are independent. Consecutive seeds would not do: the
// generator's first draw is linear in the seed, and seeds 1, 2, 3 … start at
// 3.14, 6.28, 9.41 ….
std::vector<std::uint32_t> RunSeeds(std::uint32_t first, int count);

}
