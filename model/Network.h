#pragma once

#include "Population.h"
#include "ReactionCurve.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The threshold rule among neighbours. Each node sees some others (in an
// undirected graph its neighbours; in a directed one the nodes with an edge
// to it). At each step a node takes part when the share of the nodes it sees
// that took part at the previous step is at least its entry threshold and
// below its exit threshold; a node that sees nobody has share 0. Seeds take
// part at every step; start nodes only at step 0. Thresholds are held in
// hundredths of a percent and compared in whole numbers: a node of degree d
// with a active neighbours takes part when 10000·a ≥ entry·d and
// 10000·a < exit·d, never by dividing in floating point.

// Who sees whom, compactly: for node v, the nodes that see v are
// `seenBy[offsets[v]] … seenBy[offsets[v + 1] - 1]` (32-bit ids), and v sees
// `degree` of them (its in-degree; for an undirected graph, the length of
// its own list, so `inDegree` stays empty).
struct Adjacency {
    std::vector<std::uint64_t> offsets { 0 };
    std::vector<std::uint32_t> seenBy;
    std::vector<std::uint32_t> inDegree;
    bool directed = false;

    std::uint32_t Nodes() const { return static_cast<std::uint32_t>(offsets.size() - 1); }
    // Edges: each undirected edge is two edge ends, a directed one one.
    std::uint64_t EdgeEnds() const { return seenBy.size(); }
    std::uint64_t Edges() const { return directed ? seenBy.size() : seenBy.size() / 2; }
    std::uint32_t Degree(std::uint32_t node) const
    {
        return directed ? inDegree[node] : static_cast<std::uint32_t>(offsets[node + 1] - offsets[node]);
    }
    // Bytes the structure holds.
    std::uint64_t Bytes() const;
};

// Builds the adjacency of `nodes` nodes from edges given by `edges`, which
// calls its argument once for each edge (from, to) and is called twice (a
// pass to count, a pass to fill), giving the same edges both times. Self
// loops and repeated edges are dropped and counted.
struct EdgeCounts {
    std::uint64_t selfLoops = 0;
    std::uint64_t repeated = 0;
};
Adjacency BuildAdjacency(std::uint32_t nodes, bool directed, const std::function<void(const std::function<void(std::uint32_t, std::uint32_t)>&)>& edges,
    EdgeCounts* dropped = nullptr);
// The same adjacency from edges kept in chunks, each chunk let go once its
// edges are placed, the lists sorted on up to `threads` threads: what a
// large graph file is built with.
using EdgeChunks = std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>;
Adjacency BuildAdjacency(std::uint32_t nodes, bool directed, EdgeChunks&& edges, EdgeCounts* dropped, unsigned threads);

// Thresholds of every node in hundredths of a percent: an entry of 10000
// joins only when everyone seen takes part; an exit of NeverLeaves never
// comes.
struct NodeThresholds {
    static constexpr std::int32_t NeverLeaves = INT32_MAX;
    std::vector<std::int32_t> entry;
    std::vector<std::int32_t> exit;
    // Whether the entries (the exits) are counts of neighbours taking part,
    // the same unit for every node, rather than hundredths of a percent of
    // them: an entry of 2 joins once 2 neighbours take part, whatever the
    // degree.
    bool entryCounts = false;
    bool exitCounts = false;
};

// The thresholds of `nodes` nodes drawn as a crowd of that many members is
// drawn from a plan (the same distributions, crowd rules and seed): entries
// below 0 count as 0 and above 100 as 100, an exit not above its entry never
// comes; a constant keeps its hundredths (const:12.5 is 1250), the other
// kinds give whole percents. Without an exit distribution nobody leaves.
// The expected crowd (Crowd::Quantile) gives the nodes its values in an
// order drawn from `seed`, never in the graph's order of its nodes.
NodeThresholds DrawThresholds(std::uint32_t nodes, const Distribution& entry, const std::optional<Distribution>& exit, Crowd crowd, std::uint64_t seed);

// A threshold given in percent, as a constant distribution gives it: its
// hundredths, an entry within 0 … 100 %, an exit that is not above the
// entry (or is above 100 %) NeverLeaves. `percent` must be finite.
std::int32_t EntryHundredths(double percent);
std::int32_t ExitHundredths(double percent, std::int32_t entry);

// What the same people would do if everyone saw everyone: the reaction
// curve of these thresholds (at each whole level j, the percentage of nodes
// whose entry is at most j and whose exit is above j, compared in
// hundredths). Throws what BuildReactionCurve throws for no nodes, and
// std::invalid_argument for thresholds that count neighbours (a count has
// no level of the whole population).
Curve WellMixedCurve(const NodeThresholds& thresholds);

enum class Update {
    Sync,     // every node at once, from the previous step's states
    Async,    // one node at a time in a fresh random order each step
    Partial,  // each node with probability `share` at once, the others kept
};

// An update as the options write it: sync, async or partial:A (0 < A ≤ 1,
// the share of the nodes updated at each step); nothing for another text.
struct UpdateRule {
    Update update = Update::Sync;
    double share = 1;
};
std::optional<UpdateRule> ParseUpdate(std::string_view text);
// The text ParseUpdate reads back.
std::string UpdateText(Update update, double share);

struct NetworkRunSetup {
    Update update = Update::Sync;
    // For Update::Partial: the chance that a node is updated at a step.
    double share = 1;
    // Steps to run; without, until the run settles (a fixed point, or a
    // cycle for synchronous updates), at most MaxSettleSteps.
    std::optional<int> steps;
    // Without `steps`: the most steps to wait for the run to settle.
    int settleLimit = MaxSettleSteps;
    // The seed of the asynchronous order.
    std::uint64_t orderSeed = 0;
    // When given, the nodes that changed at each step, step 0 (the seeds and
    // start nodes) first: every state of the run, for a picture of a small
    // graph; it holds as many ids as there were changes.
    std::vector<std::vector<std::uint32_t>>* changes = nullptr;
    // When given and set, the run ends before its next step (a caller that
    // stopped it throws the run away).
    const std::atomic<bool>* stop = nullptr;
    // When given, told after every step: the step and its level.
    std::function<void(int, double)> progress;
    static constexpr int MaxSettleSteps = 100000;
};

struct NetworkRun {
    // The percentage of nodes taking part at each step, step 0 first.
    std::vector<double> levels;
    // 1 for a fixed point, p for a cycle of period p (synchronous runs),
    // nothing when the run stopped before it settled.
    std::optional<int> period;
    // For a run until settled: the step whose state the run comes back to
    // `period` steps later, the first that does. The run ends there plus
    // the period, where the state first repeats (a fixed point at step s
    // repeats at s + 1).
    std::optional<int> enters;
    int Steps() const { return static_cast<int>(levels.size()) - 1; }
    double Final() const { return levels.back(); }
    // The levels of the cycle the run ends on, in the order it goes round
    // them from where it enters (one for a fixed point); none for a run
    // that stopped before it settled.
    std::vector<double> CycleLevels() const
    {
        if (!period || !enters || *enters < 0 || static_cast<std::size_t>(*enters + *period) > levels.size())
            return {};
        return { levels.begin() + *enters, levels.begin() + *enters + *period };
    }
};

// Where many runs end, as a bifurcation diagram draws it: each run's share
// (1 / `runs`) spread evenly over the levels of its cycle (`cycles`, one
// list a run), summed by whole level (each rounded, clamped to 0 … 100);
// the levels reached, in order, each with its share of the runs.
std::vector<std::pair<int, double>> CycleShares(const std::vector<std::vector<double>>& cycles, std::size_t runs);

// "enters a fixed point at step 12 (repeats from step 13)", "enters a cycle
// of period 3 at step 2 (repeats from step 5)": where a settled run enters
// its cycle, for fixed points and cycles alike. Empty for a run without
// `enters`.
std::string SettlingText(const NetworkRun& run);

// Runs the rule. Seeds and start nodes are node ids below the node count.
// Changes are followed incrementally: a node's count of active nodes it sees
// changes only when one of them changes, and only such nodes are looked at
// again, so a run whose set only grows (entry thresholds only, held seeds,
// no start nodes: it then ends in a fixed point) visits each edge end once.
// A synchronous run that repeats a state is recognised by a hash of the
// state, confirmed by comparing the states themselves. `firstStep`, when
// given, receives for every node the first step it took part at, or -1;
// `finalState` whether it takes part at the last step.
NetworkRun RunNetwork(const Adjacency& graph, const NodeThresholds& thresholds, const std::vector<std::uint32_t>& seeds,
    const std::vector<std::uint32_t>& start, const NetworkRunSetup& setup, std::vector<std::int32_t>* firstStep = nullptr,
    std::vector<std::uint8_t>* finalState = nullptr);

// The node's state after a step, given how many of the nodes it sees take
// part: the rule in whole numbers. An entry (exit) that counts neighbours
// compares `active` with it; a share compares 10000 · active with
// entry · degree (a node without neighbours has share 0).
bool TakesPart(std::int64_t active, std::int64_t degree, std::int32_t entry, std::int32_t exit, bool entryCounts = false, bool exitCounts = false);

}
