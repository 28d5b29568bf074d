#pragma once

#include "graph/NodeChoice.h"

#include "model/Network.h"
#include "model/Scan.h"
#include "model/Theory.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::graph {

struct GraphFile;  // graph/GraphFiles.h

// A scan over graphs: one number of the graph family or of the thresholds
// varied over a grid; at each value `repeats` realisations, each with its
// own graph, thresholds and seeds drawn from CrowdSeed(seed, value, repeat),
// run until settled.
struct NetworkScanSetup {
    std::string variable;
    ScanGrid grid;
    // A family (the varied name may stand in it), or a graph file's graph,
    // read once and shared by every realisation and thread.
    std::string family;
    std::shared_ptr<const GraphFile> file;
    std::string filePath;
    std::string entry;
    std::string exit;  // empty: never
    // Or the file's own numbers for every node (--entry-from, --exit-from):
    // the names of the properties, kept in `file`'s nodeValues.
    std::string entryFrom, exitFrom;
    Crowd crowd = Crowd::Random;
    // The seeds and the nodes taking part at step 0 only (random:FRACTION,
    // or none), as given: the varied name may stand in them (random:F).
    std::string seedsText = "count:1";
    std::string startText;
    // The update, and how long each run goes (steps, or the settle limit).
    // `updateText`, when given, is the update at each value (partial:A, the
    // varied name standing for A) and sets the rule's update and share.
    NetworkRunSetup rule;
    std::string updateText;
    int repeats = 100;
    std::uint64_t seed = 0;
    // A run is a global cascade when the nodes that joined beyond the seeds
    // and start nodes are at least this percentage of the nodes that are
    // not seeds (GlobalCascade).
    double global = 1;
    bool theory = false;
    // Whether each realisation's cycle is kept in its row (NetworkRow::
    // cycles), at most MaxKeptCycle levels of it.
    bool keepCycles = false;
    static constexpr std::size_t MaxKeptCycle = 1000;
    int shardIndex = 0;
    int shardCount = 1;
    int threads = 1;
};

// The realisations at one value summed up as a random scan's row, with the
// share of global cascades and, when asked, the theory at that value.
struct NetworkRow {
    std::int64_t index = 0;
    double value = 0;
    int realisations = 0;
    double mean = 0, min = 0, q25 = 0, median = 0, q75 = 0, max = 0;
    double shareAboveHalf = 0;
    double shareGlobal = 0;
    std::vector<double> finals;  // sorted
    // With keepCycles, for each realisation in order, the levels of the
    // cycle its run ends on (its last level where it did not settle; a
    // longer cycle's first MaxKeptCycle): a bifurcation picture's points.
    std::vector<std::vector<double>> cycles;
    std::optional<CascadeTheory> theory;
};

// Whether the varied name stands anywhere it can: the family, the entries,
// the exits, the seeds, the start or the update.
bool VariedSomewhere(const NetworkScanSetup& setup);

// Why the setup makes no graph or no thresholds at some value of its grid
// (the first such value), or nothing when every value is good. Also
// whether the theory applies (Poisson degrees: er or config:N,poisson:Z).
std::optional<std::string> CheckNetworkScan(const NetworkScanSetup& setup);

// The theory's window over the varied number, where it is the mean degree
// of Poisson graphs (er:N,Z or config:N,poisson:Z) and the entries do not
// vary; nothing otherwise.
std::optional<std::pair<double, double>> VariedWindow(const NetworkScanSetup& setup);

// The fewest nodes a graph of the shard's values has.
std::int64_t SmallestGraph(const NetworkScanSetup& setup);

// Throws GraphMemoryError when the largest graph of the shard, once
// on every thread, needs more memory than the machine has.
void CheckNetworkScanMemory(const NetworkScanSetup& setup);

// Runs the values of the shard in order, realisations shared among the
// threads; `row` hears each value's row in order, `progress` how many
// realisations are done of how many.
void RunNetworkScan(const NetworkScanSetup& setup, const std::function<void(const NetworkRow&)>& row,
    const std::function<void(std::int64_t, std::int64_t)>& progress);

}
