#include "Analysis.h"

#include "Simulation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tolvane {

namespace {

constexpr int Levels = CurveLevels;

// The smallest level of the cycle that `level` eventually reaches. A map on
// 101 levels enters its cycle within 101 steps.
int CycleEntry(const Curve& curve, int level)
{
    for (int i = 0; i < Levels; ++i)
        level = MapLevel(curve, level);
    int smallest = level;
    for (int next = MapLevel(curve, level); next != level; next = MapLevel(curve, next))
        smallest = std::min(smallest, next);
    return smallest;
}

}

int MapLevel(const Curve& curve, int level)
{
    return static_cast<int>(std::trunc(curve[static_cast<std::size_t>(level)]));
}

const char* CycleKindName(CycleKind kind)
{
    switch (kind) {
    case CycleKind::Stable:
        return "stable";
    case CycleKind::Tipping:
        return "tipping";
    case CycleKind::Cycle:
        return "cycle";
    }
    return "";
}

Equilibria FindEquilibria(const Curve& curve)
{
    // Label every level by the smallest level of its cycle; attractors are
    // then ordered by that label.
    std::array<int, Levels> entry {};
    for (int level = 0; level < Levels; ++level)
        entry[static_cast<std::size_t>(level)] = CycleEntry(curve, level);

    Equilibria result;
    std::array<int, Levels> attractorOf {};
    attractorOf.fill(-1);
    for (int level = 0; level < Levels; ++level) {
        const int smallest = entry[static_cast<std::size_t>(level)];
        if (level != smallest || attractorOf[static_cast<std::size_t>(smallest)] >= 0)
            continue;
        // `level` is the smallest level of a cycle: collect it in run order.
        Attractor attractor;
        int at = level;
        do {
            attractor.levels.push_back(at);
            at = MapLevel(curve, at);
        } while (at != level);
        attractorOf[static_cast<std::size_t>(level)] = static_cast<int>(result.attractors.size());
        result.attractors.push_back(std::move(attractor));
    }
    for (int start = 0; start < StartLevels; ++start) {
        int index = attractorOf[static_cast<std::size_t>(entry[static_cast<std::size_t>(start)])];
        result.attractors[static_cast<std::size_t>(index)].basin.push_back(start);
    }
    // A cycle reached from level 100 alone is one no run ends in: starts lie below 100.
    std::erase_if(result.attractors, [](const Attractor& attractor) { return attractor.basin.empty(); });

    std::optional<int> highestStable;
    for (auto& attractor : result.attractors) {
        if (attractor.levels.size() > 1) {
            attractor.kind = CycleKind::Cycle;
            continue;
        }
        const int point = attractor.levels.front();
        const bool drawsOthers = std::any_of(attractor.basin.begin(), attractor.basin.end(), [&](int start) { return start != point; });
        attractor.kind = drawsOthers ? CycleKind::Stable : CycleKind::Tipping;
        if (drawsOthers)
            highestStable = point;
    }
    if (highestStable) {
        for (const auto& attractor : result.attractors)
            if (attractor.levels.front() == *highestStable && attractor.kind == CycleKind::Stable)
                result.criticalMass = attractor.basin.front();
    }
    return result;
}

std::vector<SweepRow> Sweep(const Curve& curve, const Equilibria& equilibria)
{
    std::vector<SweepRow> rows;
    for (int start = 0; start < StartLevels; ++start) {
        int level = start;
        for (int step = 0; step < StepCount; ++step)
            level = MapLevel(curve, level);
        const int smallest = CycleEntry(curve, start);
        std::size_t index = 0;
        for (std::size_t i = 0; i < equilibria.attractors.size(); ++i)
            if (equilibria.attractors[i].levels.front() == smallest)
                index = i;
        rows.push_back({ start, level, index });
    }
    return rows;
}

}
