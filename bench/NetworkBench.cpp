// The network rule against the memory it reads.
//
// - Cascade: one cascade with entry thresholds only (12 %, so that it
//   reaches nearly everyone) on an Erdős–Rényi graph of 10^6 nodes and mean
//   degree 4, built beforehand, run to its end; the cost is counted per
//   edge end. Baseline RandomReads: independent reads of 4-byte words at
//   random places of an array as large as the graph's neighbour array, as
//   many as it has edge ends, each address computed without the previous
//   read. Time per item: the ratio Cascade / RandomReads at or below 2 is
//   at least half the machine's rate of random reads.
// - ScanTwoThreads: a scan over graphs (er:2000,Z at 3 values, 40
//   realisations each) on two threads; baseline ScanOneThread. The ratio
//   is the time on two over the time on one (≤ 0.59 is at least 1.7×).
// - SeedsByName: 10,000 seeds named in a list (nodes:user0,user100,…) found
//   among the 10^6 named nodes of the cascade's graph, as every realisation
//   of a run or a scan finds them; baseline SeedsAtRandom, random:0.01 (as
//   many seeds drawn). SeedsByNameFirst makes the name table too, as the
//   first realisation on a graph does.
//
// `network_bench --write-graph FILE` writes the cascade's graph as an edge
// list instead, for bench/graph_tool_compare.py.

#include "RatioReporter.h"

#include "graph/NetworkScan.h"

#include "graph/Families.h"
#include "graph/GraphFiles.h"
#include "graph/NodeChoice.h"
#include "model/Network.h"
#include "platform/core/FileOutput.h"

#include <numeric>
#include <random>
#include <string_view>

namespace {

using namespace tolvane;

const Adjacency& Graph()
{
    static const Adjacency graph = graph::BuildFamily(*graph::ParseFamily("er:1000000,4").family, 1);
    return graph;
}

void Cascade(benchmark::State& state)
{
    const Adjacency& graph = Graph();
    const NodeThresholds thresholds { std::vector<std::int32_t>(graph.Nodes(), 1200), std::vector<std::int32_t>(graph.Nodes(), NodeThresholds::NeverLeaves) };
    const std::vector<std::uint32_t> seeds { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    NetworkRun run;
    for (auto _ : state) {
        run = RunNetwork(graph, thresholds, seeds, {}, {});
        benchmark::DoNotOptimize(run.levels.data());
    }
    state.counters["final"] = run.Final();
    state.counters["steps"] = run.Steps();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * graph.EdgeEnds()));
}
BENCHMARK(Cascade)->Unit(benchmark::kMillisecond);

void RandomReads(benchmark::State& state)
{
    const Adjacency& graph = Graph();
    const std::uint64_t count = graph.EdgeEnds();
    std::vector<std::uint32_t> words(count);
    std::iota(words.begin(), words.end(), 0u);
    for (auto _ : state) {
        std::uint64_t sum = 0, x = 88172645463325252ULL;
        for (std::uint64_t i = 0; i < count; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            sum += words[x % count];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(RandomReads)->Unit(benchmark::kMillisecond);

// The cascade's graph as a file with a name for every node.
const graph::GraphFile& NamedFile()
{
    static const graph::GraphFile file = [] {
        graph::GraphFile made;
        made.graph = Graph();
        made.names.reserve(made.graph.Nodes());
        for (std::uint32_t node = 0; node < made.graph.Nodes(); ++node)
            made.names.push_back("user" + std::to_string(node));
        return made;
    }();
    return file;
}

graph::NodeChoice NamedSeeds()
{
    std::string list;
    for (std::uint32_t node = 0; node < 1'000'000; node += 100)
        list += (list.empty() ? "nodes:user" : ",user") + std::to_string(node);
    return *graph::ParseChoice(list, false);
}

void SeedsByName(benchmark::State& state)
{
    const graph::GraphFile& file = NamedFile();
    const graph::NodeChoice choice = NamedSeeds();
    graph::ChooseNodes(file.graph, choice, 1, &file);  // the table, made once
    std::size_t chosen = 0;
    for (auto _ : state)
        chosen = graph::ChooseNodes(file.graph, choice, 1, &file).size();
    state.counters["seeds"] = static_cast<double>(chosen);
}
BENCHMARK(SeedsByName)->Unit(benchmark::kMillisecond);

void SeedsByNameFirst(benchmark::State& state)
{
    const graph::NodeChoice choice = NamedSeeds();
    std::size_t chosen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        graph::GraphFile file;
        file.names = NamedFile().names;
        state.ResumeTiming();
        chosen = graph::ChooseNodes(NamedFile().graph, choice, 1, &file).size();
    }
    state.counters["seeds"] = static_cast<double>(chosen);
}
BENCHMARK(SeedsByNameFirst)->Unit(benchmark::kMillisecond);

void SeedsAtRandom(benchmark::State& state)
{
    const graph::GraphFile& file = NamedFile();
    const graph::NodeChoice choice = *graph::ParseChoice("random:0.01", false);
    std::size_t chosen = 0;
    std::uint64_t seed = 1;
    for (auto _ : state)
        chosen = graph::ChooseNodes(file.graph, choice, ++seed, &file).size();
    state.counters["seeds"] = static_cast<double>(chosen);
}
BENCHMARK(SeedsAtRandom)->Unit(benchmark::kMillisecond);

graph::NetworkScanSetup ScanSetup(int threads)
{
    graph::NetworkScanSetup setup;
    setup.variable = "Z";
    setup.grid = *ScanGrid::Parse("2", "4", "1");
    setup.family = "er:2000,Z";
    setup.entry = "const:18";
    setup.seedsText = "count:1";
    setup.repeats = 40;
    setup.seed = 1;
    setup.threads = threads;
    return setup;
}

void Scan(benchmark::State& state, int threads)
{
    const graph::NetworkScanSetup setup = ScanSetup(threads);
    for (auto _ : state) {
        double sum = 0;
        graph::RunNetworkScan(setup, [&](const graph::NetworkRow& row) { sum += row.mean; }, {});
        benchmark::DoNotOptimize(sum);
    }
}
void ScanOneThread(benchmark::State& state) { Scan(state, 1); }
void ScanTwoThreads(benchmark::State& state) { Scan(state, 2); }
BENCHMARK(ScanOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    // The benchmark's graph as an edge list, for the comparison with
    // another library (bench/graph_tool_compare.py).
    if (argc == 3 && std::string_view(argv[1]) == "--write-graph") {
        const Adjacency& graph = Graph();
        std::string text;
        for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
            for (std::uint64_t i = graph.offsets[node]; i < graph.offsets[node + 1]; ++i)
                if (node < graph.seenBy[i])
                    text += std::to_string(node) + ' ' + std::to_string(graph.seenBy[i]) + '\n';
        WriteOutput(argv[2], text, Replace::Always);
        return 0;
    }
    return tolvane::bench::RunWithRatios(argc, argv, { { "Cascade", "RandomReads" }, { "ScanTwoThreads", "ScanOneThread" }, { "SeedsByName", "SeedsAtRandom" }, { "SeedsByNameFirst", "SeedsAtRandom" } });
}
