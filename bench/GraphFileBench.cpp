// Reading graph files against reading their bytes.
//
// The files: 5,000,000 ties (`--edges=N` for another number) among a fifth
// as many nodes drawn at random (seed 1), mean degree 10, written once into
// a temporary folder: with numeric ids (about 69 MB at 5,000,000), with
// named nodes ("user123456", about 120 MB), and the numeric list gzipped,
// xz'd and zstd'd. The files are read once before timing, so they are in
// the page cache: what is measured is the work, not the disk.
//
// - WcLines: `wc -l` on the numeric file, a program that reads every byte.
// - ParseBuild: bench/ParseBuildBaseline.cpp on the numeric file: the file
//   mapped, its pairs parsed on every core, the same adjacency built, no
//   names and no numbering (the baseline of the first reading's goals).
// - ReadNumeric, ReadNamed: graph::ReadGraphFile, the whole reading and the
//   adjacency built. Goals: ReadNumeric ≤ 2 × ParseBuild, ReadNamed ≤ 3 ×.
// - ReadGzip, ReadXz, ReadZstd: the compressed numeric files. Goal for
//   gzip: ≤ 1.3 × ReadNumeric.
// - CachedNumeric, CachedNamed: the same files read through their caches
//   (graph::ReadGraphFileCached, the cache written before timing): the
//   time of every reading after the first with --graph-cache. Goals:
//   ≤ 0.1 × ReadNumeric and ≤ 5 × WcLines.
// - NumpyGraphTool: numpy.loadtxt and graph-tool's add_edge_list on the
//   numeric file, in Debian's python3. Goal: ≥ 5 × ReadNumeric. Skipped,
//   saying so, where numpy or graph-tool (python3-graph-tool) is not
//   installed.
// - NumpyLoadtxt: numpy.loadtxt alone: the numbers read into an array, no
//   graph made (a lower bound of the pair's time).
// - PandasReadCsv: pandas.read_csv of the numeric file (C engine, blank
//   separated) into two columns, no graph made.
// - IgraphRead: python-igraph's Graph.Read_Edgelist on the numeric file,
//   the graph made.

#include "Programs.h"
#include "RatioReporter.h"

#include "graph/GraphFiles.h"
#include "graph/GraphCache.h"

#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tolvane;

struct Files {
    std::filesystem::path folder, numeric, named, gzipped, xz, zstd;
};

// How many ties the files hold (--edges=N).
long long TheEdges = 5'000'000;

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
        made.xz = made.folder / "numeric.txt.xz";
        made.zstd = made.folder / "numeric.txt.zst";
        std::mt19937_64 random(1);
        std::uniform_int_distribution<std::uint32_t> node(0, static_cast<std::uint32_t>(std::max(2LL, TheEdges / 5) - 1));
        std::ofstream numericOut(made.numeric, std::ios::binary), namedOut(made.named, std::ios::binary);
        gzFile out = gzopen(made.gzipped.c_str(), "wb6");
        std::string numeric, named;
        for (long long i = 0; i < TheEdges; ++i) {
            const std::string a = std::to_string(node(random)), b = std::to_string(node(random));
            numeric += a + ' ' + b + '\n';
            named += "user" + a + " user" + b + '\n';
            if (numeric.size() > (1 << 22) || i + 1 == TheEdges) {
                numericOut << numeric;
                namedOut << named;
                gzwrite(out, numeric.data(), static_cast<unsigned>(numeric.size()));
                numeric.clear();
                named.clear();
            }
        }
        numericOut.close();
        namedOut.close();
        gzclose(out);
        bench::RunQuietly({ "xz", "-k", "-f", "-6", "-T0", made.numeric.string() });
        bench::RunQuietly({ "zstd", "-q", "-f", "-3", made.numeric.string(), "-o", made.zstd.string() });
        for (const auto& path : { made.numeric, made.named, made.gzipped, made.xz, made.zstd })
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

void ParseBuild(benchmark::State& state)
{
    const Files& files = TheFiles();
    double peak = 0;
    for (auto _ : state) {
        const bench::Finished done = bench::RunQuietly({ PARSE_BUILD_BASELINE, files.numeric.string() });
        if (done.status != 0)
            state.SkipWithError("the baseline failed");
        peak = done.peakKb;
    }
    state.counters["peak_MB"] = peak / 1024;
}
BENCHMARK(ParseBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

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

void ReadXz(benchmark::State& state)
{
    Read(state, TheFiles().xz);
}
BENCHMARK(ReadXz)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadZstd(benchmark::State& state)
{
    Read(state, TheFiles().zstd);
}
BENCHMARK(ReadZstd)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        state.SkipWithError("numpy or graph-tool is not installed (Debian: python3-numpy, python3-graph-tool)");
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

// A Python library's reading of the numeric file, where Debian's python3 has it.
void Python(benchmark::State& state, const char* module, const char* package, const std::string& script)
{
    if (bench::RunQuietly({ "/usr/bin/python3", "-c", std::string("import ") + module }).status != 0) {
        state.SkipWithError((std::string(module) + " is not installed (Debian: " + package + ")").c_str());
        return;
    }
    for (auto _ : state)
        if (bench::RunQuietly({ "/usr/bin/python3", "-c", script, TheFiles().numeric.string() }).status != 0)
            state.SkipWithError((std::string(module) + " failed").c_str());
}

void PandasReadCsv(benchmark::State& state)
{
    Python(state, "pandas", "python3-pandas",
        "import sys\nimport pandas\npandas.read_csv(sys.argv[1], sep=' ', header=None, names=['a', 'b'], dtype='int64', engine='c')\n");
}
BENCHMARK(PandasReadCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void IgraphRead(benchmark::State& state)
{
    Python(state, "igraph", "python3-igraph", "import sys\nimport igraph\nigraph.Graph.Read_Edgelist(sys.argv[1], directed=False)\n");
}
BENCHMARK(IgraphRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    // --edges=N: the files' size, taken before the benchmark's own flags.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--edges="))
            TheEdges = std::max(10LL, std::atoll(argv[i] + 8));
        else
            rest.push_back(argv[i]);
    }
    return tolvane::bench::RunWithRatios(static_cast<int>(rest.size()), rest.data(),
        { { "ParseBuild", "WcLines" }, { "ReadNumeric", "ParseBuild" }, { "ReadNamed", "ParseBuild" }, { "ReadNumeric", "WcLines" },
            { "ReadGzip", "ReadNumeric" }, { "ReadXz", "ReadNumeric" }, { "ReadZstd", "ReadNumeric" }, { "CachedNumeric", "ReadNumeric" },
            { "CachedNumeric", "WcLines" }, { "CachedNamed", "ReadNamed" }, { "NumpyGraphTool", "ReadNumeric" }, { "NumpyLoadtxt", "ReadNumeric" },
            { "PandasReadCsv", "ReadNumeric" }, { "IgraphRead", "ReadNumeric" } });
}
