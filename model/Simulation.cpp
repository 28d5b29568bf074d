#include "Simulation.h"

#include <cassert>
#include <cmath>

namespace tolvane {

double StartLevel(std::uint32_t seed)
{
    return static_cast<double>(AdvanceSeed(seed)) * 100.0 / 4294967296.0;
}

double NextLevel(const Curve& curve, double previous)
{
    // Levels are never negative, so truncation is the floor.
    auto index = static_cast<std::size_t>(previous);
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

}
