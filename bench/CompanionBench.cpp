// `tolvane-cli curve` on the bundled example, the whole process from start to
// exit, against a minimal C++ program that reads the same file into memory
// and prints 101 lines. Time is wall time from the spawn to the end; memory
// is the child's peak resident set.
//
// Then the companion's memory bounds, each a ratio of peak memory to a small
// case of the same command: sim over runs × steps, check over the number of
// negative entries, and scan --plot over the number of values. Flat is 1×.

#include "Programs.h"
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

long long Now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the program with its output thrown away; returns its peak memory in kB.
double RunOnce(const std::vector<std::string>& arguments)
{
    const tolvane::bench::Finished run = tolvane::bench::RunQuietly(arguments, true);
    if (run.status != 0)
        throw std::runtime_error(arguments[0] + " failed");
    return run.peakKb;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments)
{
    double peak = 0;
    for (auto _ : state) {
        const long long start = Now();
        peak = std::max(peak, RunOnce(arguments));
        state.SetIterationTime(static_cast<double>(Now() - start) / 1e9);
    }
    state.counters["peak_kb"] = peak;
}

void CompanionCurve(benchmark::State& state)
{
    Measure(state, { COMPANION, "curve", "--file", EXAMPLE });
}
BENCHMARK(CompanionCurve)->UseManualTime()->Unit(benchmark::kMillisecond);

void MinimalProgram(benchmark::State& state)
{
    Measure(state, { MINIMAL_CURVE, EXAMPLE });
}
BENCHMARK(MinimalProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sim: 10 runs of a million steps each against one run of a thousand.
void SimMemory(benchmark::State& state, const char* runs, const char* steps)
{
    Measure(state, { COMPANION, "sim", "--file", EXAMPLE, "--seed", "1", "--runs", runs, "--steps", steps });
}
BENCHMARK_CAPTURE(SimMemory, Runs1Steps1000, "1", "1000")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimMemory, Runs10Steps1M, "10", "1000000")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A data file of a million rows, every entry negative or none, written once.
std::string DataFile(bool negative)
{
    const auto path = std::filesystem::temp_directory_path() / (negative ? "tolvane-bench-negative.txt" : "tolvane-bench-positive.txt");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path);
        for (int row = 0; row < 1'000'000; ++row)
            out << (negative ? "-5" : "5") << " 40 " << row % 101 << " 60\n";
    }
    return path.string();
}

// Check keeps ten lines of negative entries and counts the rest. Its status
// is 1 for negative entries, which Measure takes as a failure: run it
// through a shell that answers 0.
void CheckMemory(benchmark::State& state, bool negative)
{
    const std::string file = DataFile(negative);
    Measure(state, { "/bin/sh", "-c", std::string("\"") + COMPANION + "\" check --file \"" + file + "\" 2>/dev/null; true" });
}
BENCHMARK_CAPTURE(CheckMemory, NoNegatives, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckMemory, MillionNegatives, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Scan --plot keeps the picture's columns, not every row.
void ScanPlotMemory(benchmark::State& state, const char* step)
{
    const auto picture = std::filesystem::temp_directory_path() / "tolvane-bench-scan.png";
    Measure(state, { COMPANION, "scan", "--entry0", "normal:25,S", "--vary", std::string("S=0:40:") + step, "--threads", "2", "--force", "--plot", picture.string() });
    std::filesystem::remove(picture);
}
BENCHMARK_CAPTURE(ScanPlotMemory, Values4k, "0.01")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScanPlotMemory, Values400k, "0.0001")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return tolvane::bench::RunWithRatios(argc, argv,
        { { "CompanionCurve", "MinimalProgram" }, { "SimMemory/Runs10Steps1M", "SimMemory/Runs1Steps1000" },
            { "CheckMemory/MillionNegatives", "CheckMemory/NoNegatives" }, { "ScanPlotMemory/Values400k", "ScanPlotMemory/Values4k" } });
}
