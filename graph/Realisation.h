#pragma once

#include "graph/Families.h"
#include "NodeChoice.h"

#include "model/Network.h"
#include "model/Population.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::graph {

struct GraphFile;  // graph/GraphFiles.h

// The most neighbours a threshold of "count:K" counts.
inline constexpr std::int32_t MaxCountThreshold = 1'000'000;

// A threshold that counts neighbours, "count:K" with K a whole number 0 …
// MaxCountThreshold; nothing for any other text.
std::optional<std::int32_t> ParseCount(std::string_view text);

// A network population: a graph (a family, or one read from a file), the
// thresholds' distributions in percent of neighbours, the seeds held taking
// part and the nodes set at step 0 only.
struct NetworkPopulation {
    std::optional<Family> family;
    const GraphFile* file = nullptr;  // when there is no family
    Distribution entry;
    // Or every node's own thresholds in percent, from the file's nodes
    // (finite numbers, a value a node of the file's graph); they take the
    // place of what `entry` and `exit` draw.
    const std::vector<double>* entryValues = nullptr;
    const std::vector<double>* exitValues = nullptr;
    std::optional<Distribution> exit;
    // Or every node's entry (exit) as a count of its neighbours taking
    // part, "count:K": in the place of what `entry` (`exit`) draws.
    std::optional<std::int32_t> entryCount, exitCount;
    Crowd crowd = Crowd::Random;
    NodeChoice seeds;
    std::optional<NodeChoice> start;
};

// One draw of a network population, everything from one seed: the graph
// from Mix(seed, 1), thresholds from 2, seeds from 3, start nodes from 4;
// the order of one-at-a-time updates is Mix(seed, 5). The companion's runs
// and scans and the explorer all draw here, so the same seed gives the same
// people on the same ties in every program.
struct Realisation {
    Adjacency built;                       // a family's graph
    const Adjacency* fileGraph = nullptr;  // or the file's
    NodeThresholds thresholds;
    std::vector<std::uint32_t> held;
    std::vector<std::uint32_t> start;
    std::uint64_t orderSeed = 0;

    const Adjacency& Graph() const { return fileGraph ? *fileGraph : built; }
};

// Throws what ChooseNodes throws (more seeds than nodes, a list naming none),
// and GraphWorkStopped when `stop` is set while the graph is made.
Realisation Realise(const NetworkPopulation& population, std::uint64_t seed, const std::atomic<bool>* stop = nullptr);

// The same draw on the graph `made` already holds: new thresholds, seeds
// and start nodes from `seed`, as Realise would draw them with that graph.
void Redraw(Realisation& made, const NetworkPopulation& population, std::uint64_t seed);

// The final levels of realisations 0 … repeats − 1 at a scan's value
// `value`: realisation r drawn with Realise from CrowdSeed(seed, value, r)
// and run as `rule` says (its update, steps and settle limit; the rest of
// it is the realisation's own). Shared among `threads` threads (the
// caller's among them), the same numbers on any number of them. `finished`,
// when given, counts the realisations done; `stop`, when set, ends the work
// early, inside a graph's making or a run too, and nothing is returned.
// Throws what a realisation throws. `beyond`, when given, receives for each
// realisation the nodes that took part at the end beyond the seeds and the
// start nodes, in percent of the nodes that are not seeds: what counts a
// run as a global cascade (GlobalCascade). `cycles`, when given, receives for
// each realisation the levels of the cycle its run ends on (its last level
// alone for a run stopped before it settled).
std::optional<std::vector<double>> RealisationFinals(const NetworkPopulation& population, const NetworkRunSetup& rule, std::uint64_t seed, double value,
    int repeats, int threads, const std::atomic<bool>* stop, std::atomic<std::int64_t>* finished, std::vector<double>* beyond = nullptr,
    std::vector<std::vector<double>>* cycles = nullptr);

// What many runs' final levels come to. Each level is a node count in
// percent of `nodes`; the mean and the quartiles (interpolated as numpy
// does) are computed from the counts and divided once, so that each is the
// decimal it is (81.697, not 81.69700000000002) wherever it is computed: the
// companion's scan and the explorer print the same numbers.
struct FinalsSummary {
    double mean = 0, min = 0, q25 = 0, median = 0, q75 = 0, max = 0;
    double shareAboveHalf = 0;
};
FinalsSummary SummariseFinals(const std::vector<double>& sortedFinals, std::int64_t nodes);
// The nodes of the population's graphs.
std::int64_t NodesOf(const NetworkPopulation& population);

// A run is a global cascade when the nodes that joined beyond the seeds
// (and the start nodes) are at least `percent` % of the nodes that are not
// seeds: one seed alone is never a cascade, however small the graph.
inline bool GlobalCascade(double beyond, double percent)
{
    return beyond > 0 && beyond >= percent;
}

// Below this many nodes one node is a large share: a global cascade there is
// a handful of nodes, which the scan and the explorer say once.
inline constexpr std::uint64_t SmallForGlobal = 1000;

// The degrees of a family the theory of random graphs covers: Erdős–Rényi
// and configuration-model graphs, and random regular ones. Rings, small
// worlds and preferential attachment are no such graphs (clustered, or
// with degrees that depend on each other).
std::optional<DegreeDistribution> TheoryDegrees(const Family& family);
// A file's graph: random graphs with its own degrees; none for a directed
// or empty graph.
std::optional<DegreeDistribution> TheoryDegrees(const Adjacency& fileGraph);

// What the theory says of a network population's runs: of the family's
// degrees, or of random graphs with the file's own; with the seeds' share
// when they are a random share, else an infinitesimal seed. None where it
// does not describe the runs: exits, nodes in at the start only, entries
// it cannot take (a ladder), graphs it does not cover.
std::optional<CascadeTheory> PopulationTheory(const NetworkPopulation& population);

}
