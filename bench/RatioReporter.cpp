#include "RatioReporter.h"

#include <cstdio>

namespace tolvane::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        // The name without its "/repeats:" or "/manual_time" decorations.
        std::string name = run.run_name.function_name;
        m_times[name] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %-26s %10s\n", "benchmark", "baseline", "ratio");
    for (const auto& [name, baseline] : m_ratios) {
        auto measured = m_times.find(name);
        auto base = m_times.find(baseline);
        if (measured == m_times.end() || base == m_times.end() || base->second <= 0)
            continue;
        std::printf("%-34s %-26s %9.2fx\n", name.c_str(), baseline.c_str(), measured->second / base->second);
    }
}

int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}
