/*
 * Studies a reaction curve as a map of whole levels onto themselves, and as a line drawn against
 * the diagonal. FindEquilibria labels every level with the smallest level of the cycle it falls
 * into, and from those labels builds the cycles, basins, tipping boundaries and critical mass.
 * CycleOf and Sweep look cycles up by the same label, so they need equilibria found from the same
 * curve. FindCrossings works from the curve's heights alone. A mapped level serves as the next
 * index into the curve, so its values must stay within 0 to 100.
 */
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
    // Running the full count from any level needs no record of visited ones. Afterwards `level` is
    // surely on the cycle, so the walk below comes back to it and ends.
    for (int i = 0; i < Levels; ++i)
        level = MapLevel(curve, level);
    int smallest = level;
    for (int next = MapLevel(curve, level); next != level; next = MapLevel(curve, next))
        smallest = std::min(smallest, next);
    return smallest;
}

// Needs the cycles' kinds set and a cycle index for each start. Walks down from start 99 as long
// as the starts end in the highest attracting cycle: if 40 to 99 do and 39 does not, it stops at
// 40. If all do, the result is 0.
void FindCriticalMass(Equilibria& result, const std::array<int, StartLevels>& cycleOfStart)
{
    const Cycle* highest = nullptr;
    int highestIndex = -1;
    for (std::size_t i = 0; i < result.cycles.size(); ++i) {
        const Cycle& cycle = result.cycles[i];
        if (cycle.kind == CycleKind::Attracting && (!highest || cycle.Top() > highest->Top())) {
            highest = &cycle;
            highestIndex = static_cast<int>(i);
        }
    }
    if (!highest) {
        result.noCriticalMass = "no cycle attracts other starts";
        return;
    }
    int start = StartLevels;
    while (start > 0 && cycleOfStart[static_cast<std::size_t>(start - 1)] == highestIndex)
        --start;
    if (start == StartLevels) {
        const Cycle& other = result.cycles[static_cast<std::size_t>(cycleOfStart[StartLevels - 1])];
        result.noCriticalMass = "start 99 ends in " + LevelList(other.levels) + ", not in the highest attracting cycle " + LevelList(highest->levels);
        return;
    }
    result.criticalMass = start;
}

}

std::string LevelList(const std::vector<int>& levels)
{
    std::string text;
    for (int level : levels) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(level);
    }
    return text;
}

int Cycle::Top() const
{
    // Needs at least one level, which FindEquilibria's do-while gives each cycle it collects.
    return *std::max_element(levels.begin(), levels.end());
}

int MapLevel(const Curve& curve, int level)
{
    // Cuts towards zero: 34.9 becomes 34.
    return static_cast<int>(std::trunc(curve[static_cast<std::size_t>(level)]));
}

const char* CycleKindName(CycleKind kind)
{
    switch (kind) {
    case CycleKind::Attracting:
        return "attracting";
    case CycleKind::Isolated:
        return "isolated";
    case CycleKind::Unreached:
        return "unreached";
    }
    return "";
}

const char* CrossingKindName(CrossingKind kind)
{
    switch (kind) {
    case CrossingKind::Stable:
        return "stable";
    case CrossingKind::Unstable:
        return "unstable";
    case CrossingKind::Touching:
        return "touching";
    case CrossingKind::Neutral:
        return "neutral";
    }
    return "";
}

Equilibria FindEquilibria(const Curve& curve)
{
    // Label every level by the smallest level of its cycle; cycles are then
    // ordered by that label.
    std::array<int, Levels> entry {};
    for (int level = 0; level < Levels; ++level)
        entry[static_cast<std::size_t>(level)] = CycleEntry(curve, level);

    Equilibria result;
    std::array<int, Levels> cycleIndex {};
    cycleIndex.fill(-1);
    for (int level = 0; level < Levels; ++level) {
        // Only the smallest level of a cycle is its own label, so each cycle is collected once, in
        // ascending order of that level.
        if (entry[static_cast<std::size_t>(level)] != level)
            continue;
        // `level` is the smallest level of a cycle: collect it in run order.
        Cycle cycle;
        int at = level;
        do {
            cycle.levels.push_back(at);
            at = MapLevel(curve, at);
        } while (at != level);
        cycleIndex[static_cast<std::size_t>(level)] = static_cast<int>(result.cycles.size());
        result.cycles.push_back(std::move(cycle));
    }

    std::array<int, StartLevels> cycleOfStart {};
    for (int start = 0; start < StartLevels; ++start) {
        // A start's label is a cycle's smallest level, so the -1 filled in above is never met
        // here.
        const int index = cycleIndex[static_cast<std::size_t>(entry[static_cast<std::size_t>(start)])];
        cycleOfStart[static_cast<std::size_t>(start)] = index;
        result.cycles[static_cast<std::size_t>(index)].basin.push_back(start);
        if (start > 0 && cycleOfStart[static_cast<std::size_t>(start - 1)] != index)
            result.tippingBoundaries.push_back(start);
    }
    for (auto& cycle : result.cycles) {
        // A fixed point 34 with the basin {34} draws no others and is isolated; with 33 in the
        // basin too it is attracting.
        const bool drawsOthers = std::any_of(cycle.basin.begin(), cycle.basin.end(),
            [&](int start) { return std::find(cycle.levels.begin(), cycle.levels.end(), start) == cycle.levels.end(); });
        cycle.kind = drawsOthers ? CycleKind::Attracting : cycle.basin.empty() ? CycleKind::Unreached
                                                                               : CycleKind::Isolated;
    }
    FindCriticalMass(result, cycleOfStart);
    return result;
}

std::size_t CycleOf(const Equilibria& equilibria, const Curve& curve, int level)
{
    // The smallest level identifies a cycle and stands first in `levels`, so comparing fronts is
    // enough. With equilibria of this curve a match exists and the final 0 is not reached.
    const int smallest = CycleEntry(curve, level);
    for (std::size_t i = 0; i < equilibria.cycles.size(); ++i)
        if (equilibria.cycles[i].levels.front() == smallest)
            return i;
    return 0;
}

bool OnCycle(const Curve& curve, int level)
{
    // A cycle has at most 101 levels, so a level not met again within that many steps lies on
    // none.
    int at = level;
    for (int i = 0; i < Levels; ++i) {
        at = MapLevel(curve, at);
        if (at == level)
            return true;
    }
    return false;
}

void ForEachRunLevel(const Curve& curve, double start, RunLength length, const std::function<void(double)>& level)
{
    double now = start;
    // The start is handed over before any step, so n steps give n + 1 levels.
    level(now);
    // A fractional start such as 34.5 does not count as settled even when 34 lies on a cycle, so
    // it takes at least one step.
    auto settled = [&] { return now == std::trunc(now) && OnCycle(curve, static_cast<int>(now)); };
    for (int step = 1; length.untilSettled ? !settled() : step <= length.steps; ++step) {
        now = NextLevel(curve, now);
        level(now);
    }
}

std::vector<double> ShownRun(const Curve& curve, double start, int steps)
{
    if (steps > 0)
        return RunLevels(curve, start, RunLength { steps, false });
    std::vector<double> settled = RunLevels(curve, start, RunLength { 0, true });
    // The list holds the start too, so more than StepCount entries means at least StepCount steps.
    // A shorter run is made again at that fixed length.
    if (static_cast<int>(settled.size()) > StepCount)
        return settled;
    return RunLevels(curve, start, RunLength { StepCount, false });
}

std::vector<double> RunLevels(const Curve& curve, double start, RunLength length)
{
    std::vector<double> levels;
    ForEachRunLevel(curve, start, length, [&](double level) { levels.push_back(level); });
    return levels;
}

std::vector<Crossing> FindCrossings(const Curve& curve)
{
    // The curve's height above the diagonal at each whole level.
    std::array<double, Levels> above {};
    for (int level = 0; level < Levels; ++level)
        above[static_cast<std::size_t>(level)] = curve[static_cast<std::size_t>(level)] - level;
    auto sign = [&](int level) { return (above[static_cast<std::size_t>(level)] > 0) - (above[static_cast<std::size_t>(level)] < 0); };

    // The kind from the steepest of the pieces there: the piece from `from`
    // to `from` + 1 has the slope curve[from + 1] - curve[from].
    auto slope = [&](int from) { return curve[static_cast<std::size_t>(from) + 1] - curve[static_cast<std::size_t>(from)]; };
    auto kindOf = [](double steepest) {
        return steepest < 1 ? CrossingKind::Stable : steepest > 1 ? CrossingKind::Unstable
                                                                  : CrossingKind::Neutral;
    };

    std::vector<Crossing> crossings;
    int level = 0;
    while (level < Levels) {
        if (sign(level) == 0) {
            // On the diagonal from `level` to `last`.
            int last = level;
            while (last + 1 < Levels && sign(last + 1) == 0)
                ++last;
            // Beyond either end counts as 0. Both are 0 only when the whole curve lies on the
            // diagonal, which gives no crossing.
            const int before = level > 0 ? sign(level - 1) : 0;
            const int after = last + 1 < Levels ? sign(last + 1) : 0;
            if (before != 0 || after != 0) {
                double steepest = 0;
                if (level > 0)
                    steepest = std::max(steepest, std::fabs(slope(level - 1)));
                if (last + 1 < Levels)
                    steepest = std::max(steepest, std::fabs(slope(last)));
                // At an end of the curve one side is 0 and the other is not, so a meeting there is
                // judged by its slope.
                const bool touching = before == after;
                crossings.push_back({ static_cast<double>(level), static_cast<double>(last), touching ? CrossingKind::Touching : kindOf(steepest) });
            }
            level = last + 1;
            continue;
        }
        if (level + 1 < Levels && sign(level + 1) == -sign(level)) {
            // Special case: the segment to the next level crosses between them.
            const double a = above[static_cast<std::size_t>(level)];
            const double b = above[static_cast<std::size_t>(level + 1)];
            // The height changes linearly along the segment. With 3 above at level 40 and 1 below
            // at 41, this gives 40 + 3 / 4 = 40.75; the slope is -3, so the crossing is unstable.
            // Opposite signs keep a - b from being 0.
            const double at = level + a / (a - b);
            crossings.push_back({ at, at, kindOf(std::fabs(slope(level))) });
        }
        ++level;
    }
    return crossings;
}

std::vector<SweepRow> Sweep(const Curve& curve, const Equilibria& equilibria, RunLength length)
{
    std::vector<SweepRow> rows;
    for (int start = 0; start < StartLevels; ++start) {
        const std::size_t cycle = CycleOf(equilibria, curve, start);
        const auto& levels = equilibria.cycles[cycle].levels;
        auto onCycle = [&](int level) { return std::find(levels.begin(), levels.end(), level) != levels.end(); };
        int level = start;
        int step = 0;
        // With settling, a start already on its cycle takes 0 steps. With a fixed count the final
        // level may still lie off the cycle the row names.
        while (length.untilSettled ? !onCycle(level) : step < length.steps) {
            level = MapLevel(curve, level);
            ++step;
        }
        rows.push_back({ start, level, cycle, step });
    }
    return rows;
}

}
