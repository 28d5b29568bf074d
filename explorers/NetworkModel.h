#pragma once

#include "graph/Families.h"
#include "graph/Realisation.h"
#include "model/Network.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"
#include "model/Theory.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::graph {
struct GraphFile;  // graph/GraphFiles.h
}

namespace tolvane::explorer {

// A network population as the explorer's controls set it: a graph family
// with its numbers, the thresholds' distributions, the seeds and the update
// rule. The same settings as `tolvane-cli cascade` takes (see CommandText).
struct NetworkSettings {
    enum class Family { Ring,
        SmallWorld,
        Random,
        Regular,
        Preferential };
    enum class Seeds { Fraction,
        TopDegree,
        Clicked };
    Family family = Family::Random;
    std::int64_t nodes = 200;
    double number = 3;      // R (ring, small world), Z (random), K (regular), M (preferential)
    double rewiring = 0.1;  // P of the small world
    Distribution entry { Distribution::Kind::Constant, 18, 0 };
    // Or every node needs this many neighbours taking part ("each needs k
    // friends", count:K), in place of `entry`.
    std::optional<std::int32_t> entryCount;
    Distribution exit { Distribution::Kind::Never };
    Crowd crowd = Crowd::Random;
    Seeds seeds = Seeds::TopDegree;
    double seedNumber = 1;  // a percentage of the nodes, or a count
    std::vector<std::uint32_t> clicked;
    // A share of the nodes (%) taking part at step 0 only, at random.
    double startShare = 0;
    Update update = Update::Sync;
    double updateShare = 0.5;  // with Update::Partial: the share of the nodes updated at a step
    std::uint32_t seed = 1;
    // Steps to run (the Steps control); 0: until settled.
    int steps = 0;
    // A graph read from a file instead of a family (its path as given).
    std::shared_ptr<const graph::GraphFile> file;
    std::string filePath;

    // "ring:200,3", "ws:200,3,0.1", "er:200,3", "regular:200,3", "ba:200,3";
    // a file's path for a graph read from a file.
    std::string FamilyText() const;
    // "random:0.01", "top-degree:1", "nodes:3,17".
    std::string SeedsText() const;
    // The entries as the companion writes them: "normal:25,10", "count:2".
    std::string EntryText() const;
    // The population these settings make (valid while `file` lives).
    graph::NetworkPopulation Population() const;
    // How its runs go: the update, and the steps or the settle limit. A run
    // that only grows settles by itself; one that may swing (exits, nodes
    // set in at step 0, one at a time) is followed until settled for at
    // most ShownSteps steps, its companion commands saying so.
    NetworkRunSetup Rule() const;
    // A run that may swing is followed this long when no steps are set.
    static constexpr int ShownSteps = 500;
    // The companion's command for the same run.
    std::string CommandText() const;
    // The companion's scan that makes the same `count` networks: over the
    // number the strip moves, at its value now (ScanValue).
    std::string ScanText(int count) const;
    double ScanValue() const;
};

// The strip of a network population: the number it moves, the values it
// takes and what it counts at each. Where the runs only grow from their
// seeds (no exits, nobody set in at step 0, everyone at once) it counts
// global cascades (graph::GlobalCascade at 1 %); otherwise it shows
// where the runs end (their median and middle half). The networks at each
// value are those the companion's scan makes at that value in any grid
// (ScanText), so the strip, "Many networks" and a lesson agree where their
// counts do.
struct NetworkStrip {
    enum class Moves { Number,
        Rewiring };
    Moves moves = Moves::Number;
    std::vector<double> values;
    bool logarithmic = false;
    bool cascades = true;
    // Fewer nodes than graph::SmallForGlobal: a global cascade is a handful.
    bool small = false;
    int repeats = 0;

    // The settings with the moved number at `value`, and its value now.
    NetworkSettings At(const NetworkSettings& settings, double value) const;
    double Current(const NetworkSettings& settings) const;
    // `tolvane-cli scan` of one value, with the same networks.
    std::string ScanText(const NetworkSettings& settings, double value) const;
};

// The strip for these settings with at most `repeats` networks a value
// (fewer for large graphs, at least 4), or nothing for a file's graph,
// which has no number to move.
std::optional<NetworkStrip> StripOf(const NetworkSettings& settings, int repeats);

// One value of a strip: where its networks' runs end, and the share that
// went global (beyond the seeds, at least 1 % of the others).
struct NetworkStripPoint {
    double value = 0;
    RandomRow row;
    double shareGlobal = 0;
    // Where the runs may swing: the levels of the cycles they end on, each
    // with its share of the runs (CycleShares), a bifurcation diagram's
    // column; empty where they only grow.
    std::vector<std::pair<int, double>> levels;
};

// The strip's networks at one value, on `threads` threads; nothing when
// `stop` was set. Throws what a realisation throws.
std::optional<NetworkStripPoint> StripPointAt(const NetworkStrip& strip, const NetworkSettings& settings, double value, int threads,
    const std::atomic<bool>* stop = nullptr);

// Final levels of networks of `nodes` nodes summed up as a random scan's
// row: mean, quartiles and the share above half as the companion's scan
// computes them, and the histogram of whole levels (each rounded).
RandomRow RowOfFinals(std::vector<double> finals, std::int64_t nodes);

// "Many networks": `count` networks of these settings at the strip's value
// now (ScanValue), the networks of the companion's scan there (ScanText),
// where their runs end and the share that went global; nothing when `stop`
// was set. Throws what a realisation throws.
struct ManyNetworksRow {
    RandomRow row;
    double shareGlobal = 0;
};
std::optional<ManyNetworksRow> ManyNetworks(const NetworkSettings& settings, int count, int threads, const std::atomic<bool>* stop = nullptr,
    std::atomic<std::int64_t>* finished = nullptr);

// Everything the explorer shows of a network: the graph and its people
// drawn exactly as the companion draws them for the same seed, one run of
// the rule with every state along it (for a graph small enough to draw),
// and the theory for random families (the same people well mixed are
// WellMixedCurve of its thresholds).
class NetworkModel {
public:
    // Graphs up to this many nodes are drawn, node by node.
    static constexpr std::uint32_t MostPictured = 2000;
    // Graphs up to this many nodes are run at all.
    static constexpr std::int64_t MostNodes = 1'000'000;
    // A run that does not settle is shown this many steps.
    static constexpr int ShownSteps = NetworkSettings::ShownSteps;

    // Why the settings make no graph (in the explorer's words are the
    // caller's), or nothing when they do.
    static std::optional<std::string> Problem(const NetworkSettings& settings);

    // Makes the graph when its family, numbers or seed changed, draws the
    // thresholds and the seeds, and runs. Throws for settings with a Problem,
    // and graph::GraphWorkStopped when `stop` is set while the graph is made.
    void Set(const NetworkSettings& settings, const std::atomic<bool>* stop = nullptr);
    const NetworkSettings& Settings() const { return m_settings; }
    bool Ready() const { return m_made.has_value(); }

    const Adjacency& Graph() const { return m_made->Graph(); }
    const NodeThresholds& Thresholds() const { return m_made->thresholds; }
    const std::vector<std::uint32_t>& Held() const { return m_made->held; }
    // How many graphs have been made: a new one needs a new layout.
    int GraphVersion() const { return m_graphVersion; }

    const NetworkRun& Run() const { return m_run; }
    bool Pictured() const { return Ready() && Graph().Nodes() <= MostPictured; }
    // The steps a pictured graph can be shown at: the run's, at most
    // ShownSteps.
    int AnimatedSteps() const { return static_cast<int>(m_changes.size()) - 1; }
    // The nodes that changed at each animated step, step 0 first.
    const std::vector<std::vector<std::uint32_t>>& Changes() const { return m_changes; }
    // Each node's state (1 taking part) at `step` of the run, for a
    // pictured graph; the last animated step's beyond them.
    std::vector<std::uint8_t> StateAt(int step) const;

    // Each node's state at the run's last step and the step it first took
    // part at (−1: never): what `tolvane-cli cascade --nodes` writes.
    void NodeStates(std::vector<std::int32_t>& firstStep, std::vector<std::uint8_t>& finalState) const;

    // For random and random regular families and undirected files' graphs,
    // with entries the theory takes, no exits and no start share.
    const std::optional<CascadeTheory>& Theory() const { return m_theory; }

private:
    NetworkSettings m_settings;
    std::optional<graph::Realisation> m_made;
    std::string m_madeFamily;
    std::uint32_t m_madeSeed = 0;
    int m_graphVersion = 0;
    NetworkRunSetup m_setup;
    NetworkRun m_run;
    std::vector<std::vector<std::uint32_t>> m_changes;
    std::optional<CascadeTheory> m_theory;
};

}
