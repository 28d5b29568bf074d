// Scans against their parts.
//
// - QuantileScan: 4,001 values of σ (0 … 40 by 0.01) with 100 members of
//   normal:25,σ, each crowd built, its curve made and its run settled;
//   baseline CurvesFromTables: the 4,001 curves built from member tables made
//   beforehand. The scan should add little over the curve.
// - RandomScanTwoThreads: 41 values × 200 random crowds on two threads;
//   baseline RandomScanOneThread, the same on one. The ratio is the time on
//   two threads over the time on one (≤ 1 / 1.7 ≈ 0.59 means at least 1.7×
//   faster); the rows are the same either way.

#include "RatioReporter.h"

#include "model/Scan.h"

#include <vector>

namespace {

using namespace tolvane;

ScanSetup Setup(const char* from, const char* to, const char* step)
{
    ScanSetup setup;
    setup.plan = ScanPlan { "S", "100", { "normal:25,S", "never", "normal:25,10", "normal:60,15" } };
    setup.grid = *ScanGrid::Parse(from, to, step);
    return setup;
}

void QuantileScan(benchmark::State& state)
{
    const ScanSetup setup = Setup("0", "40", "0.01");
    for (auto _ : state) {
        std::int64_t sum = 0;
        RunQuantileScan(setup, [&](std::vector<QuantileRow>& rows) {
            for (const auto& row : rows)
                sum += row.settling.final;
        });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(QuantileScan)->Unit(benchmark::kMillisecond);

void CurvesFromTables(benchmark::State& state)
{
    const ScanSetup setup = Setup("0", "40", "0.01");
    std::vector<MemberTable> tables;
    for (std::int64_t i = 0; i < setup.grid.Count(); ++i)
        tables.push_back(CrowdMembers(*setup.plan.At(setup.grid.Value(i)), 0, Crowd::Quantile));
    for (auto _ : state) {
        Curve curve {};
        double sum = 0;
        for (const auto& table : tables) {
            BuildReactionCurve(table, curve);
            sum += curve[50];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CurvesFromTables)->Unit(benchmark::kMillisecond);

void RandomScan(benchmark::State& state, int threads)
{
    ScanSetup setup = Setup("10", "14", "0.1");
    setup.crowd = Crowd::Random;
    setup.repeats = 200;
    setup.seed = 1;
    setup.threads = threads;
    for (auto _ : state) {
        double sum = 0;
        RunRandomScan(setup, [&](std::vector<RandomRow>& rows) {
            for (const auto& row : rows)
                sum += row.mean;
        });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK_CAPTURE(RandomScan, OneThread, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RandomScan, TwoThreads, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    return tolvane::bench::RunWithRatios(argc, argv, { { "QuantileScan", "CurvesFromTables" }, { "RandomScan/TwoThreads", "RandomScan/OneThread" } });
}
