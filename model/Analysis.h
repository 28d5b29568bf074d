#pragma once

#include "ReactionCurve.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// Analyses of the map f(j) = Int(curve[j]) on the whole levels 0 … 100, the
// map a run follows from its first step on. Start levels are 0 … 99, as a
// run's start lies in [0, 100) and a start in [j, j + 1) steps exactly as j.

// What a cycle of the map is to the runs, by its basin (the start levels
// 0 … 99 whose runs end in it). The same for fixed points and longer cycles.
enum class CycleKind {
    Attracting,  // its basin holds a start outside the cycle
    Isolated,    // reached only from its own levels
    Unreached,   // no start 0 … 99 ends in it (a fixed point at 100, say)
};

struct Cycle {
    // The levels in the order a run visits them, the smallest first.
    std::vector<int> levels;
    CycleKind kind = CycleKind::Unreached;
    // The start levels 0 … 99 whose runs end in this cycle, ascending.
    std::vector<int> basin;

    int Period() const { return static_cast<int>(levels.size()); }
    int Top() const;
};

struct Equilibria {
    // Every cycle of the map on 0 … 100, reached or not, by smallest level.
    std::vector<Cycle> cycles;
    // The tipping boundaries: each start level b (1 … 99) whose run ends in
    // another cycle than the run from b - 1. Ascending.
    std::vector<int> tippingBoundaries;
    // The smallest start from which every higher start ends in the highest
    // attracting cycle (the attracting cycle with the highest level); none
    // when there is no attracting cycle or start 99 ends elsewhere, and then
    // `noCriticalMass` says which.
    std::optional<int> criticalMass;
    std::string noCriticalMass;
};

// The whole level f(level).
int MapLevel(const Curve& curve, int level);

Equilibria FindEquilibria(const Curve& curve);

// Index into Equilibria::cycles of the cycle the run from `level` ends in.
std::size_t CycleOf(const Equilibria& equilibria, const Curve& curve, int level);

const char* CycleKindName(CycleKind kind);

// Levels as text, separated by spaces: "34 79".
std::string LevelList(const std::vector<int>& levels);

// Where the curve, drawn as straight segments between whole levels, meets the
// diagonal, and how: the textbook view, apart from the cycles above.
// A crossing is judged by the slope of the curve's straight pieces there
// (beside a stretch along the diagonal: the pieces that lead to it): runs
// near a crossing move towards it when the slope lies strictly between -1
// and 1, away from it when the curve is steeper either way (a curve that
// falls faster than -1 overshoots further each step).
enum class CrossingKind {
    Stable,    // every slope there strictly between -1 and 1
    Unstable,  // a slope steeper than 1 or -1
    Touching,  // it meets the diagonal and stays on the same side
    Neutral,   // the steepest slope there exactly 1 or -1
};

struct Crossing {
    // The level where the curve meets the diagonal; a stretch from `from` to
    // `to` where it runs along it (from == to for a single point).
    double from;
    double to;
    CrossingKind kind;
};

std::vector<Crossing> FindCrossings(const Curve& curve);

const char* CrossingKindName(CrossingKind kind);

inline constexpr int StartLevels = 100;

struct SweepRow {
    int start;
    // The level after the steps, what "Final %" shows in the end; with
    // settling, the first level of the run that lies on its cycle.
    int final;
    // Index into Equilibria::cycles of the cycle the run ends in.
    std::size_t cycle;
    // The steps taken.
    int steps;
};

// How long a run goes on.
struct RunLength {
    int steps = 50;
    // Instead of `steps`: as long as it takes the run to stand on its cycle,
    // which from any start is at most 101 steps.
    bool untilSettled = false;
};

// Whether `level` lies on a cycle of the map.
bool OnCycle(const Curve& curve, int level);

// The levels of a run from `start` (0 ≤ start < 100): the start, then one
// level a step.
std::vector<double> RunLevels(const Curve& curve, double start, RunLength length);

// A run as the explorers show it: `steps` steps, or with none until it
// stands on its cycle and at least the classic StepCount, so that a cycle
// is seen going round.
std::vector<double> ShownRun(const Curve& curve, double start, int steps);
// The same levels handed to `level` one at a time, as they are made, so
// that nothing of the run need be kept.
void ForEachRunLevel(const Curve& curve, double start, RunLength length, const std::function<void(double)>& level);

// For every start level 0 … 99: where a run is after the steps and which
// cycle it ends in.
std::vector<SweepRow> Sweep(const Curve& curve, const Equilibria& equilibria, RunLength length = {});

}
