// Reading graph files against reading their bytes.
//
// The files: 5,000,000 ties among 1,000,000 nodes drawn at random (seed 1),
// written once into a temporary folder: with numeric ids (about 69 MB),
// with named nodes ("user123456", about 120 MB) and the numeric list
// gzipped. The files are read once before timing, so they are in the page
// cache: what is measured is the work, not the disk.
//
// - WcLines: `wc -l` on the numeric file, a program that reads every byte
//   (the baseline of the reading goals).
// - ReadNumeric, ReadNamed: graph::ReadGraphFile, the whole reading and the
//   adjacency built. Goals: ReadNumeric ≤ 4 × WcLines, ReadNamed ≤ 10 ×.
// - ReadGzip: the gzipped numeric file. Goal: ≤ 3 × ReadNumeric.
// - CachedNumeric, CachedNamed: the same files read through their caches
//   (graph::ReadGraphFileCached, the cache written before timing): the
//   time of every reading after the first with --graph-cache. Goals as for
//   the readings themselves.
// - NumpyGraphTool: numpy.loadtxt and graph-tool's add_edge_list on the
//   numeric file, in Debian's python3. Goal: ≥ 5 × ReadNumeric. Skipped,
//   saying so, where numpy or graph-tool (python3-graph-tool) is not
//   installed.
// - NumpyLoadtxt: numpy.loadtxt alone, the part of the above that Debian
//   has: the numbers read into an array, no graph made (a lower bound of
//   the pair's time).

#include "Programs.h"
#include "RatioReporter.h"

#include "graph/GraphFiles.h"
#include "graph/GraphCache.h"

#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tolvane;

struct Files {
    std::filesystem::path folder, numeric, named, gzipped;
};

void Warm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {}
}

const Files& TheFiles()
{
    static const Files files = [] {
        Files made;
        made.folder = std::filesystem::temp_directory_path() / ("tolvane-graph-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made.folder);
        made.numeric = made.folder / "numeric.txt";
        made.named = made.folder / "named.txt";
        made.gzipped = made.folder / "numeric.txt.gz";
        std::mt19937_64 random(1);
        std::uniform_int_distribution<std::uint32_t> node(0, 999'999);
        std::string numeric, named;
        numeric.reserve(70 << 20);
        named.reserve(125 << 20);
        for (int i = 0; i < 5'000'000; ++i) {
            const std::string a = std::to_string(node(random)), b = std::to_string(node(random));
            numeric += a + ' ' + b + '\n';
            named += "user" + a + " user" + b + '\n';
        }
        std::ofstream(made.numeric, std::ios::binary) << numeric;
        std::ofstream(made.named, std::ios::binary) << named;
        gzFile out = gzopen(made.gzipped.c_str(), "wb6");
        gzwrite(out, numeric.data(), static_cast<unsigned>(numeric.size()));
        gzclose(out);
        for (const auto& path : { made.numeric, made.named, made.gzipped })
            Warm(path);
        return made;
    }();
    return files;
}

struct Cleanup {
    ~Cleanup()
    {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("tolvane-graph-bench-" + std::to_string(::getpid())), error);
    }
} cleanup;

void WcLines(benchmark::State& state)
{
    const Files& files = TheFiles();
    for (auto _ : state)
        if (bench::RunQuietly({ "wc", "-l", files.numeric.string() }).status != 0)
            state.SkipWithError("wc -l failed");
}
BENCHMARK(WcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void Read(benchmark::State& state, const std::filesystem::path& path)
{
    std::uint64_t ends = 0;
    for (auto _ : state) {
        const graph::GraphFile file = graph::ReadGraphFile(path.string(), false);
        ends = file.graph.EdgeEnds();
        benchmark::DoNotOptimize(ends);
    }
    state.counters["edge_ends"] = static_cast<double>(ends);
}

void ReadNumeric(benchmark::State& state)
{
    Read(state, TheFiles().numeric);
}
BENCHMARK(ReadNumeric)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadNamed(benchmark::State& state)
{
    Read(state, TheFiles().named);
}
BENCHMARK(ReadNamed)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadGzip(benchmark::State& state)
{
    Read(state, TheFiles().gzipped);
}
BENCHMARK(ReadGzip)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadCached(benchmark::State& state, const std::filesystem::path& path)
{
    graph::ReadGraphFileCached(path.string(), false);
    std::uint64_t ends = 0;
    for (auto _ : state) {
        const graph::GraphFile file = graph::ReadGraphFileCached(path.string(), false);
        if (file.notes.empty() || file.notes.back().rfind("read from its cache", 0) != 0)
            state.SkipWithError("the cache was not read");
        ends = file.graph.EdgeEnds();
        benchmark::DoNotOptimize(ends);
    }
    state.counters["edge_ends"] = static_cast<double>(ends);
}

void CachedNumeric(benchmark::State& state)
{
    ReadCached(state, TheFiles().numeric);
}
BENCHMARK(CachedNumeric)->Unit(benchmark::kMillisecond)->UseRealTime();

void CachedNamed(benchmark::State& state)
{
    ReadCached(state, TheFiles().named);
}
BENCHMARK(CachedNamed)->Unit(benchmark::kMillisecond)->UseRealTime();

void NumpyGraphTool(benchmark::State& state)
{
    const std::string script = "import sys\n"
                               "import numpy\n"
                               "import graph_tool\n"
                               "edges = numpy.loadtxt(sys.argv[1], dtype=numpy.int64)\n"
                               "g = graph_tool.Graph(directed=False)\n"
                               "g.add_edge_list(edges)\n";
    if (bench::RunQuietly({ "/usr/bin/python3", "-c", "import numpy, graph_tool" }).status != 0) {
        state.SkipWithError("numpy or graph-tool is not installed (Debian: python3-numpy; graph-tool: python3-graph-tool from its own archive)");
        return;
    }
    for (auto _ : state)
        if (bench::RunQuietly({ "/usr/bin/python3", "-c", script, TheFiles().numeric.string() }).status != 0)
            state.SkipWithError("numpy.loadtxt and graph-tool failed");
}
BENCHMARK(NumpyGraphTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void NumpyLoadtxt(benchmark::State& state)
{
    if (bench::RunQuietly({ "/usr/bin/python3", "-c", "import numpy" }).status != 0) {
        state.SkipWithError("numpy is not installed (Debian: python3-numpy)");
        return;
    }
    const std::string script = "import sys\nimport numpy\nnumpy.loadtxt(sys.argv[1], dtype=numpy.int64)\n";
    for (auto _ : state)
        if (bench::RunQuietly({ "/usr/bin/python3", "-c", script, TheFiles().numeric.string() }).status != 0)
            state.SkipWithError("numpy.loadtxt failed");
}
BENCHMARK(NumpyLoadtxt)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    return tolvane::bench::RunWithRatios(argc, argv,
        { { "ReadNumeric", "WcLines" }, { "ReadNamed", "WcLines" }, { "ReadGzip", "ReadNumeric" }, { "CachedNumeric", "WcLines" },
            { "CachedNamed", "WcLines" }, { "NumpyGraphTool", "ReadNumeric" }, { "NumpyLoadtxt", "ReadNumeric" } });
}
