#include "model/Network.h"

#include "model/Analysis.h"
#include "model/ReactionCurve.h"
#include "model/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <utility>
#include <vector>

namespace tolvane {
namespace {

using Edges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Adjacency Graph(std::uint32_t nodes, const Edges& edges, bool directed = false, EdgeCounts* dropped = nullptr)
{
    return BuildAdjacency(
        nodes, directed, [&](const auto& edge) {
            for (const auto& [from, to] : edges)
                edge(from, to);
        },
        dropped);
}

Adjacency Ring(std::uint32_t nodes, std::uint32_t r)
{
    Edges edges;
    for (std::uint32_t v = 0; v < nodes; ++v)
        for (std::uint32_t k = 1; k <= r; ++k)
            edges.emplace_back(v, (v + k) % nodes);
    return Graph(nodes, edges);
}

NodeThresholds Uniform(std::uint32_t nodes, std::int32_t entry, std::int32_t exit = NodeThresholds::NeverLeaves)
{
    return { std::vector<std::int32_t>(nodes, entry), std::vector<std::int32_t>(nodes, exit) };
}

NetworkRun Spread(const Adjacency& graph, const NodeThresholds& thresholds, const std::vector<std::uint32_t>& seeds, Update update = Update::Sync,
    const std::vector<std::uint32_t>& start = {})
{
    NetworkRunSetup setup;
    setup.update = update;
    setup.orderSeed = 7;
    return RunNetwork(graph, thresholds, seeds, start, setup);
}

TEST(Network, EdgesInChunksBuildTheSameGraphOnAnyNumberOfThreads)
{
    // Ties spread over chunks of unequal sizes, with self-loops and repeats
    // within and across chunks: the graph and the counts are those of the
    // one-pass build, directed or not, on one thread or several.
    std::uint64_t state = 99;
    const auto next = [&](std::uint32_t below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>((state >> 33) % below);
    };
    constexpr std::uint32_t Nodes = 9000;
    Edges all;
    EdgeChunks chunks;
    for (const std::size_t size : { 7000u, 1u, 30000u, 0u, 12345u, 5000u }) {
        auto& chunk = chunks.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t a = next(Nodes), b = i % 97 == 0 ? a : next(i % 3 == 0 ? 50 : Nodes);
            chunk.emplace_back(a, b);
            all.emplace_back(a, b);
        }
    }
    for (const bool directed : { false, true }) {
        EdgeCounts expectedCounts;
        const Adjacency expected = Graph(Nodes, all, directed, &expectedCounts);
        for (const unsigned threads : { 1u, 2u, 3u, 8u }) {
            EdgeCounts counts;
            EdgeChunks copy = chunks;
            const Adjacency built = BuildAdjacency(Nodes, directed, std::move(copy), &counts, threads);
            EXPECT_EQ(built.offsets, expected.offsets) << threads;
            EXPECT_EQ(built.seenBy, expected.seenBy) << threads;
            EXPECT_EQ(built.inDegree, expected.inDegree) << threads;
            EXPECT_EQ(counts.selfLoops, expectedCounts.selfLoops) << threads;
            EXPECT_EQ(counts.repeated, expectedCounts.repeated) << threads;
        }
        EXPECT_GT(expectedCounts.selfLoops, 0u);
        EXPECT_GT(expectedCounts.repeated, 0u);
    }
}

TEST(Network, TheComparisonIsInWholeNumbers)
{
    // 29 of 100 neighbours at an entry of 29 %: in floating point 29 / 100 ×
    // 100 is 28.999999999999996, below 29.
    EXPECT_TRUE(TakesPart(29, 100, 2900, NodeThresholds::NeverLeaves));
    EXPECT_FALSE(TakesPart(28, 100, 2900, NodeThresholds::NeverLeaves));
    // One of three neighbours is 33.33… %: enough for 33.33 %, not 33.34 %.
    EXPECT_TRUE(TakesPart(1, 3, 3333, NodeThresholds::NeverLeaves));
    EXPECT_FALSE(TakesPart(1, 3, 3334, NodeThresholds::NeverLeaves));
    // Exits: below the exit, not at it.
    EXPECT_TRUE(TakesPart(1, 2, 0, 5001));
    EXPECT_FALSE(TakesPart(1, 2, 0, 5000));
    // Nobody seen: share 0.
    EXPECT_TRUE(TakesPart(0, 0, 0, NodeThresholds::NeverLeaves));
    EXPECT_FALSE(TakesPart(0, 0, 1, NodeThresholds::NeverLeaves));
    // Counts of neighbours, whatever the degree: 2 of 100 is enough for
    // count:2 (2 %), 1 of 2 is not (50 %); an exit counted is left at it;
    // the units mix (in from 2 neighbours, out from 50 % of them).
    struct Case {
        std::int64_t active, degree;
        std::int32_t entry, exit;
        bool entryCounts, exitCounts, takes;
    };
    const Case cases[] = {
        { 2, 100, 2, NodeThresholds::NeverLeaves, true, false, true },
        { 1, 2, 2, NodeThresholds::NeverLeaves, true, false, false },
        { 0, 0, 0, NodeThresholds::NeverLeaves, true, false, true },
        { 0, 0, 1, NodeThresholds::NeverLeaves, true, false, false },
        { 3, 6, 2, 4, true, true, true },
        { 4, 6, 2, 4, true, true, false },
        { 2, 6, 2, 5000, true, false, true },
        { 3, 6, 2, 5000, true, false, false },
        { 3, 4, 5000, 3, false, true, false },
        { 2, 4, 5000, 3, false, true, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TakesPart(c.active, c.degree, c.entry, c.exit, c.entryCounts, c.exitCounts), c.takes)
            << c.active << " of " << c.degree << ", entry " << c.entry << ", exit " << c.exit;
}

TEST(Network, APathAndAStarSpreadAsCounted)
{
    // A path of 5 from one end, everyone needing one neighbour in two (50 %):
    // one node a step.
    const Adjacency path = Graph(5, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } });
    const NetworkRun walk = Spread(path, Uniform(5, 5000), { 0 });
    EXPECT_EQ(walk.levels, (std::vector<double> { 20, 40, 60, 80, 100, 100 }));
    EXPECT_EQ(walk.period, 1);
    // A star: the hub seeded reaches every leaf at once; a leaf seeded moves
    // the hub only if one leaf in five is enough.
    const Adjacency star = Graph(6, { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 }, { 0, 5 } });
    EXPECT_EQ(Spread(star, Uniform(6, 5000), { 0 }).Final(), 100);
    EXPECT_NEAR(Spread(star, Uniform(6, 2001), { 1 }).Final(), 100.0 / 6, 1e-9);
    EXPECT_EQ(Spread(star, Uniform(6, 2000), { 1 }).Final(), 100);
}

TEST(Network, ABlockOfSeedsGoesRoundTheRingExactlyWhenFewEnoughAreNeeded)
{
    // Ring of 60, R = 3 (degree 6). A block of seeds spreads to the side
    // when a node next to it sees enough of it: with c needed of 6, a node
    // at the block's edge sees 3 of the block; it spreads iff c ≤ 3 (and a
    // block of at least c), R − c + 1 nodes a step on each side.
    const std::uint32_t n = 60, r = 3;
    const Adjacency ring = Ring(n, r);
    std::vector<std::uint32_t> block { 0, 1, 2 };
    for (int needed = 1; needed <= 4; ++needed) {
        const auto entry = static_cast<std::int32_t>(needed * 10000 / 6);  // needed of 6, in hundredths of a percent
        const NetworkRun run = Spread(ring, Uniform(n, entry), block);
        if (needed <= 3) {
            EXPECT_EQ(run.Final(), 100) << needed;
            // Until the two fronts meet, R − c + 1 nodes join on each side
            // at every step.
            const int perStep = 2 * (static_cast<int>(r) - needed + 1);
            for (std::size_t step = 1; step <= 5; ++step)
                EXPECT_NEAR(run.levels[step] - run.levels[step - 1], 100.0 * perStep / n, 1e-9) << needed << " " << step;
            EXPECT_LE(run.Steps() - 1, static_cast<int>((n - 3 + perStep - 1) / perStep)) << needed;
        } else {
            EXPECT_DOUBLE_EQ(run.Final(), 5) << needed;
        }
    }
}

TEST(Network, ACompleteGraphIsTheWellMixedCrowd)
{
    // An instigator (node 0, held) and the riot of a hundred (node v with
    // entry v − 1 %), everyone seeing everyone else: a node that does not
    // take part sees all k who do among its 100 neighbours, a share of k %.
    // The crowd's next count is the well-mixed curve at level k, the
    // instigator counted in the level.
    const std::uint32_t n = 101;
    Edges edges;
    for (std::uint32_t v = 0; v < n; ++v)
        for (std::uint32_t w = v + 1; w < n; ++w)
            edges.emplace_back(v, w);
    const Adjacency complete = Graph(n, edges);
    for (int moved : { 0, 1 }) {
        NodeThresholds thresholds = Uniform(n, 0);
        MemberTable members;
        for (std::uint32_t v = 1; v < n; ++v) {
            // The second time, the member at 1 moves to 2: the instigator,
            // counted in the level, still carries the riot.
            const int threshold = moved && v == 2 ? 2 : static_cast<int>(v) - 1;
            thresholds.entry[v] = threshold * 100;
            members.Add(threshold, NeverExits);
        }
        Curve curve {};
        BuildReactionCurve(members, curve);
        const NetworkRun run = Spread(complete, thresholds, { 0 });
        for (std::size_t step = 1; step < run.levels.size(); ++step) {
            const auto before = static_cast<int>(std::lround(run.levels[step - 1] * n / 100));
            const auto after = static_cast<int>(std::lround(run.levels[step] * n / 100));
            EXPECT_EQ(after - 1, MapLevel(curve, std::min(before, 100))) << step;
        }
        EXPECT_EQ(std::lround(run.Final() * n / 100), 101);
    }
}

TEST(Network, TheWellMixedCurveComparesInHundredths)
{
    // Five nodes, each 20 % of the curve: in from the first whole level at or
    // above the entry, out from the first at or above the exit.
    const NodeThresholds thresholds {
        { 1250, 1800, 1800, 10000, 3000 },
        { NodeThresholds::NeverLeaves, 5000, 5001, NodeThresholds::NeverLeaves, 3050 },
    };
    const Curve curve = WellMixedCurve(thresholds);
    const std::pair<int, double> expected[] = { { 12, 0 }, { 13, 20 }, { 17, 20 }, { 18, 60 }, { 30, 80 }, { 31, 60 }, { 49, 60 }, { 50, 40 },
        { 51, 20 }, { 99, 20 }, { 100, 40 } };
    for (const auto& [level, value] : expected)
        EXPECT_EQ(curve[static_cast<std::size_t>(level)], value) << level;
}

TEST(Network, EntryThresholdsAloneGrowToTheSameFixedPointInEitherOrder)
{
    // A graph with some structure: a ring with chords.
    Edges edges;
    const std::uint32_t n = 500;
    for (std::uint32_t v = 0; v < n; ++v) {
        edges.emplace_back(v, (v + 1) % n);
        edges.emplace_back(v, (v * 7 + 3) % n);
    }
    const Adjacency graph = Graph(n, edges);
    NodeThresholds thresholds = Uniform(n, 0);
    for (std::uint32_t v = 0; v < n; ++v)
        thresholds.entry[v] = static_cast<std::int32_t>((v * 37 % 60) * 100);
    std::vector<std::int32_t> syncFirst, asyncFirst;
    NetworkRunSetup setup;
    const NetworkRun sync = RunNetwork(graph, thresholds, { 5, 250 }, {}, setup, &syncFirst);
    setup.update = Update::Async;
    setup.orderSeed = 99;
    const NetworkRun async = RunNetwork(graph, thresholds, { 5, 250 }, {}, setup, &asyncFirst);
    EXPECT_EQ(sync.period, 1);
    EXPECT_EQ(async.period, 1);
    EXPECT_EQ(sync.Final(), async.Final());
    for (std::uint32_t v = 0; v < n; ++v)
        EXPECT_EQ(syncFirst[v] >= 0, asyncFirst[v] >= 0) << v;
    // The set only grows.
    for (std::size_t step = 1; step < sync.levels.size(); ++step)
        EXPECT_GE(sync.levels[step], sync.levels[step - 1]);
}

TEST(Network, TwoNodesWithExitsTakeTurns)
{
    // Each takes part from 0 % of its one neighbour and leaves at 100 %:
    // started together, the pair swings between both and neither, period 2.
    const Adjacency pair = Graph(2, { { 0, 1 } });
    NodeThresholds thresholds = Uniform(2, 0, 10000);
    const NetworkRun run = Spread(pair, thresholds, {}, Update::Sync, { 0, 1 });
    EXPECT_EQ(run.period, 2);
    EXPECT_EQ(run.levels[0], 100);
    EXPECT_EQ(run.levels[1], 0);
    EXPECT_EQ(run.levels[2], 100);
    // One at a time, the second sees the first's change: it settles.
    const NetworkRun async = Spread(pair, thresholds, {}, Update::Async, { 0, 1 });
    EXPECT_EQ(async.period, 1);
    EXPECT_EQ(async.Final(), 50);
}

// The rule as written, step by step from scratch: every node's count of
// active nodes it sees, recounted at every step.
std::vector<double> Naive(const Adjacency& graph, const NodeThresholds& thresholds, const std::vector<std::uint32_t>& seeds,
    const std::vector<std::uint32_t>& start, int steps)
{
    const std::uint32_t n = graph.Nodes();
    std::vector<bool> on(n, false), held(n, false);
    for (std::uint32_t node : seeds)
        on[node] = held[node] = true;
    for (std::uint32_t node : start)
        on[node] = true;
    std::vector<double> levels;
    auto level = [&] { return 100.0 * static_cast<double>(std::count(on.begin(), on.end(), true)) / n; };
    levels.push_back(level());
    for (int step = 1; step <= steps; ++step) {
        std::vector<std::int64_t> count(n, 0);
        for (std::uint32_t node = 0; node < n; ++node)
            if (on[node])
                for (std::uint64_t i = graph.offsets[node]; i < graph.offsets[node + 1]; ++i)
                    ++count[graph.seenBy[i]];
        std::vector<bool> next(n);
        for (std::uint32_t node = 0; node < n; ++node)
            next[node] = held[node] || TakesPart(count[node], graph.Degree(node), thresholds.entry[node], thresholds.exit[node]);
        on = next;
        levels.push_back(level());
    }
    return levels;
}

TEST(Network, TheIncrementalRunIsTheRuleAsWritten)
{
    // Random graphs, directed and not, some isolated nodes; entries alone
    // (the growing run), with exits, and with start nodes.
    std::uint64_t state = 3;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    };
    for (bool directed : { false, true }) {
        const std::uint32_t n = 300;
        Edges edges;
        for (int e = 0; e < 700; ++e)
            edges.emplace_back(next() % (n - 20), next() % (n - 20));  // the last 20 nodes alone
        const Adjacency graph = Graph(n, edges, directed);
        for (int variant = 0; variant < 3; ++variant) {
            NodeThresholds thresholds = Uniform(n, 0);
            for (std::uint32_t v = 0; v < n; ++v) {
                thresholds.entry[v] = static_cast<std::int32_t>(next() % 5000);
                if (variant == 1 && v % 3 == 0)
                    thresholds.exit[v] = thresholds.entry[v] + 1 + static_cast<std::int32_t>(next() % 6000);
            }
            const std::vector<std::uint32_t> start = variant == 2 ? std::vector<std::uint32_t> { 7, 8, 9, 50 } : std::vector<std::uint32_t> {};
            NetworkRunSetup setup;
            setup.steps = 30;
            const NetworkRun run = RunNetwork(graph, thresholds, { 1, 2 }, start, setup);
            EXPECT_EQ(run.levels, Naive(graph, thresholds, { 1, 2 }, start, 30)) << directed << " " << variant;
        }
    }
}

TEST(Network, LoopsAndRepeatedEdgesAreDroppedAndCounted)
{
    EdgeCounts dropped;
    const Adjacency graph = Graph(3, { { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 2 } }, false, &dropped);
    EXPECT_EQ(dropped.selfLoops, 1u);
    EXPECT_EQ(dropped.repeated, 2u);
    EXPECT_EQ(graph.Edges(), 2u);
    EXPECT_EQ(graph.Degree(1), 2u);
    // Directed: influence runs along the edge, 0 → 1 means 1 sees 0.
    const Adjacency directed = Graph(2, { { 0, 1 } }, true);
    EXPECT_EQ(directed.Degree(1), 1u);
    EXPECT_EQ(directed.Degree(0), 0u);
    EXPECT_EQ(Spread(directed, Uniform(2, 10000), { 0 }).Final(), 100);
    EXPECT_EQ(Spread(directed, Uniform(2, 10000), { 1 }).Final(), 50);
}

TEST(Network, ThresholdsComeFromThePlansDistributions)
{
    const NodeThresholds constant = DrawThresholds(4, { Distribution::Kind::Constant, 12.5 }, std::nullopt, Crowd::Random, 1);
    EXPECT_EQ(constant.entry, (std::vector<std::int32_t>(4, 1250)));
    EXPECT_EQ(constant.exit, (std::vector<std::int32_t>(4, NodeThresholds::NeverLeaves)));
    // A quantile crowd as a plan's; entries above 100 count as 100. Its
    // values go to the nodes in an order drawn from the seed, each entry with
    // its exit: never the graph's order (the lowest thresholds on the first
    // nodes, a preferential attachment graph's hubs).
    const Distribution wide { Distribution::Kind::Uniform, 0, 150 };
    const Distribution sixty { Distribution::Kind::Constant, 60 };
    const NodeThresholds spread = DrawThresholds(100, wide, sixty, Crowd::Quantile, 0);
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::size_t i = 0; i < spread.entry.size(); ++i)
        pairs.emplace_back(spread.entry[i], spread.exit[i]);
    EXPECT_FALSE(std::is_sorted(spread.entry.begin(), spread.entry.end()));
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs.front(), std::make_pair(0, 6000));
    EXPECT_EQ(pairs.back(), std::make_pair(10000, NodeThresholds::NeverLeaves));  // an exit not above the entry never comes
    EXPECT_EQ(DrawThresholds(100, wide, sixty, Crowd::Quantile, 0).entry, spread.entry);
    EXPECT_NE(DrawThresholds(100, wide, sixty, Crowd::Quantile, 1).entry, spread.entry);
    // Random thresholds depend on the seed alone.
    const Distribution normal { Distribution::Kind::Normal, 25, 10 };
    EXPECT_EQ(DrawThresholds(1000, normal, std::nullopt, Crowd::Random, 5).entry, DrawThresholds(1000, normal, std::nullopt, Crowd::Random, 5).entry);
    EXPECT_NE(DrawThresholds(1000, normal, std::nullopt, Crowd::Random, 5).entry, DrawThresholds(1000, normal, std::nullopt, Crowd::Random, 6).entry);
}

}
}
