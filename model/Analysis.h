#pragma once

#include "ReactionCurve.h"

#include <optional>
#include <vector>

namespace tolvane {

// Analyses of the map f(j) = Int(curve[j]) on the whole levels 0 … 100, the
// map a run follows from its first step on. Start levels are 0 … 99, as a
// run's start lies in [0, 100) and a start in [j, j + 1) steps exactly as j.

enum class CycleKind {
    Stable,    // a fixed point that draws other starts
    Tipping,   // a fixed point that draws no start but itself
    Cycle,     // levels visited in turn, two or more
};

struct Attractor {
    // The levels of the cycle in the order a run visits them, the smallest first.
    std::vector<int> levels;
    CycleKind kind = CycleKind::Cycle;
    // The start levels 0 … 99 whose run ends in this cycle, ascending.
    std::vector<int> basin;
};

struct Equilibria {
    // Every cycle some start ends in, ordered by their smallest level.
    std::vector<Attractor> attractors;
    // The smallest start from which the run ends at the highest stable fixed
    // point, if there is a stable fixed point.
    std::optional<int> criticalMass;
};

// The whole level f(level).
int MapLevel(const Curve& curve, int level);

Equilibria FindEquilibria(const Curve& curve);

inline constexpr int StartLevels = 100;

struct SweepRow {
    int start;
    // The level after StepCount steps, what Sim shows in the end.
    int final;
    // Index into Equilibria::attractors of the cycle the run ends in.
    std::size_t attractor;
};

// For every start level 0 … 99: where a run is after StepCount steps and
// which cycle it ends in.
std::vector<SweepRow> Sweep(const Curve& curve, const Equilibria& equilibria);

const char* CycleKindName(CycleKind kind);

}
