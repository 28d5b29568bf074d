/*
 * Prints the usual console results, then a table of ratios between named pairs of benchmarks.
 * RunWithRatios hands the pairs to the reporter and starts the run. The library calls ReportRuns
 * as results arrive, which stores times and counters by name, and Finalize at the end, which
 * divides them.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace tolvane::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        // With repetitions the median stands for the benchmark, else its one run.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.repetitions > 1))
            continue;
        // The function name leaves out suffixes such as "/iterations:3/manual_time", so
        // "SimMemory/Runs10Steps1M" matches the name given in the pairs.
        const std::string name = run.run_name.function_name;
        m_times[name] = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
        // Our own counters (peak memory); rates like bytes per second only
        // restate the time.
        for (const auto& [counter, value] : run.counters)
            if (!(value.flags & benchmark::Counter::kIsRate))
                m_counters[name][counter] = value.value;
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %-26s %10s\n", "benchmark", "baseline", "ratio");
    for (const auto& [name, baseline] : m_ratios) {
        // A benchmark left out by a filter has no stored time, so its pair gets no row.
        auto measured = m_times.find(name);
        auto base = m_times.find(baseline);
        if (measured == m_times.end() || base == m_times.end() || base->second <= 0)
            continue;
        std::printf("%-34s %-26s %9.2fx\n", name.c_str(), baseline.c_str(), measured->second / base->second);
        // Counters divide like times: a peak_kb of 6000 against 3000 prints 2.00x.
        for (const auto& [counter, value] : m_counters[name]) {
            auto other = m_counters[baseline].find(counter);
            if (other != m_counters[baseline].end() && other->second > 0)
                std::printf("%-34s %-26s %9.2fx\n", (name + " " + counter).c_str(), baseline.c_str(), value / other->second);
        }
    }
}

int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> ratios)
{
    // Initialize removes the flags it knows from argv; anything left ends the program with status
    // 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}
