#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::bench {

// The console report, plus a closing table of each benchmark's time as a
// ratio to its baseline measured in the same run: machines are noisy, ratios
// much less so.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `ratios` pairs a benchmark's name with the name of its baseline.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> ratios)
        : m_ratios(std::move(ratios))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, std::string>> m_ratios;
    std::map<std::string, double> m_times;  // real time per iteration, seconds
    std::map<std::string, std::map<std::string, double>> m_counters;
};

// Runs the benchmarks given on the command line (the usual flags apply) and
// prints the ratios.
int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> ratios);

}
