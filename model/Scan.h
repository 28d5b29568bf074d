#pragma once

#include "Parallel.h"
#include "Population.h"
#include "ReactionCurve.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane {

// Where a run from `start` settles: the cycle it ends in, its lowest level,
// and the steps until the run first stands on it (a start with a fraction
// stands on no cycle, so it takes at least one step).
struct Settling {
    int final = 0;
    std::vector<int> cycle;
    int steps = 0;
};
Settling Settle(const Curve& curve, double start);

// The values a scan takes: FROM + i × STEP for i = 0, 1, … while the value
// stays at most TO. The three are decimals (an exponent is allowed: 1e3,
// 2.5E-2) of at most 9 places, held exactly as whole units of the finest
// place, and each value is computed from its index in those units, never by
// adding doubles: value i is the double nearest to the decimal FROM + i ×
// STEP (0 + 121 × 0.1 gives 12.1, not 12.100000000000001).
struct ScanGrid {
    double from = 0;
    double to = 0;
    double step = 1;

    // The most places, and the largest number of units, a grid may hold:
    // past 2^53 units the values would no longer be exact in a double.
    static constexpr int MaxPlaces = 9;
    static constexpr std::int64_t MaxUnits = std::int64_t { 1 } << 53;

    // From the texts, or nothing if one is no number. A grid whose numbers
    // are numbers but cannot be held exactly (more than 9 places, or more
    // than 2^53 units of the finest place) is also nothing, with `inexact`
    // saying why, when given.
    static std::optional<ScanGrid> Parse(const std::string& from, const std::string& to, const std::string& step, std::string* inexact = nullptr);

    std::int64_t Count() const;
    double Value(std::int64_t index) const;
    // Whether every value is a whole number.
    bool Whole() const { return fromUnits % unit == 0 && stepUnits % unit == 0; }

    // Value i is (fromUnits + i × stepUnits) / unit.
    std::int64_t fromUnits = 0;
    std::int64_t toUnits = 0;
    std::int64_t stepUnits = 1;
    std::int64_t unit = 1;
};

inline constexpr std::int64_t MaxScanPoints = 10'000'000;

// A grid as a scan is asked for it, NAME=FROM:TO:STEP (S=0:40:0.01): the
// name (a letter, then letters, digits or _) and the grid, or nothing with
// `problem` saying why (no step above 0, an empty range, more than
// MaxScanPoints points …).
std::optional<std::pair<std::string, ScanGrid>> ParseVaryText(const std::string& text, std::string& problem);

// Linear interpolation between order statistics of sorted `values` (as
// numpy's default does).
template <typename Number>
double Quantile(const std::vector<Number>& sorted, double p)
{
    const double position = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return static_cast<double>(sorted[below]) + (position - static_cast<double>(below)) * static_cast<double>(sorted[above] - sorted[below]);
}

// A plan with one number left open: `variable` stands for it in the member
// count or in any distribution's text ("normal:25,S").
struct ScanPlan {
    std::string variable;
    std::string members = "100";
    std::array<std::string, 4> distributions { "normal:40,15", "never", "normal:25,10", "normal:60,15" };

    // The parts of a plan: the member count, then the four distributions.
    enum class Part { Members,
        Entry0,
        Exit0,
        Entry1,
        Exit1 };

    // The plan at `value`, or nothing when the texts do not make a plan
    // there (a negative spread, a member count that is no whole number …);
    // `failed`, when given, is then the first part that makes none. A whole
    // value stands in the texts as a whole number (100000, not 1e+05).
    std::optional<PopulationPlan> At(double value, Part* failed = nullptr) const;
    // The text of a part with `value` in place of the variable.
    std::string PartAt(Part part, double value) const;
    // Whether `variable` appears in a part.
    bool Mentions(Part part) const;
    // Whether `variable` appears anywhere.
    bool Mentions() const;
};

// `text` with `value` in place of every whole-word `variable`, written as a
// plan's numbers are (a whole value in digits).
// Why a scan's plan makes no population, found before it runs. Each part
// that does not hold the varied name must make sense as it stands, and is
// blamed (`part`); the parts that hold it must make a population at every
// value this shard computes, else the varied value is blamed (no `part`).
// `name` gives a part's name as the caller's user knows it (--entry0 …).
struct ScanPlanProblem {
    std::optional<ScanPlan::Part> part;
    std::string why;
};
struct ScanSetup;
std::optional<ScanPlanProblem> FindScanPlanProblem(const ScanSetup& scan, const std::function<std::string(ScanPlan::Part)>& name);

std::string SubstituteVariable(const std::string& text, const std::string& variable, double value);

struct ScanSetup {
    ScanPlan plan;
    ScanGrid grid;
    int dataSet = 0;
    Crowd crowd = Crowd::Quantile;
    int repeats = 1;
    std::uint64_t seed = 0;
    double start = 0;
    // Only the values whose index is shardIndex modulo shardCount.
    int shardIndex = 0;
    int shardCount = 1;
    int threads = 1;
};

// A value of the grid as outputs and messages write it: in digits when it
// is a member count (100000, not 1e+05), otherwise in the shortest form that
// reads back exactly. Whether the plan varies its member count is
// plan.Mentions(ScanPlan::Part::Members), asked once per scan.
std::string ScanValueText(double value, bool memberCount);

// The seed of random crowd (or network) `repeat` at a scan's value `value`:
// from the value itself (its shortest decimal), never from its place in the
// grid, so that a value gives the same crowds in any grid, shard or number
// of threads, and two scans can be compared value by value.
std::uint64_t CrowdSeed(std::uint64_t seed, double value, int repeat);

// One value of a scan over quantile crowds: where the one crowd settles.
struct QuantileRow {
    std::int64_t index;
    double value;
    Settling settling;
};

// One value over random crowds: the lowest levels of the cycles they settle
// in, summed up; quartiles interpolate between order statistics (as
// numpy's default does).
struct RandomRow {
    std::int64_t index;
    double value;
    int crowds = 0;
    double mean = 0;
    int min = 0;
    double q25 = 0;
    double median = 0;
    double q75 = 0;
    int max = 0;
    double shareAboveHalf = 0;
    std::array<int, CurveLevels> histogram {};
};

// Random crowds of one plan, as a random scan draws them at the scan's value
// `value`: crowd r of `count` comes from the seed CrowdSeed(seed, value, r),
// and each runs from `start`.
struct RandomCrowds {
    int dataSet = 0;
    double start = 0;
    std::uint64_t seed = 0;
    double value = 0;
    int count = 1;
};

// Where the crowds settle, summed up as a random scan's row at that value
// (its index left 0). The work is shared among `threads` threads and the
// row is the same on any number of them. When `stop` turns true the work
// ends early and nothing is returned; `progress` hears how many crowds are
// done.
std::optional<RandomRow> SettleRandomCrowds(PopulationPlan plan, const RandomCrowds& crowds, int threads = 1, const std::atomic<bool>* stop = nullptr,
    const std::function<void(int)>& progress = {});

// Runs the scan value by value in blocks, on `setup.threads` threads, and
// hands each block's rows to `block` in the grid's order; `progress` hears
// how many values are done out of how many.
void RunQuantileScan(const ScanSetup& setup, const std::function<void(std::vector<QuantileRow>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress = {});
void RunRandomScan(const ScanSetup& setup, const std::function<void(std::vector<RandomRow>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress = {});

}
