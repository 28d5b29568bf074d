// `tolvane-cli curve` on the bundled example, the whole process from start to
// exit, against a minimal C++ program that reads the same file into memory
// and prints 101 lines. Time is wall time from the spawn to the end; memory
// is the child's peak resident set.

#include "RatioReporter.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long Now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the program with its output thrown away; returns its peak memory in kB.
double RunOnce(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    return static_cast<double>(usage.ru_maxrss);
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

}

int main(int argc, char** argv)
{
    return tolvane::bench::RunWithRatios(argc, argv, { { "CompanionCurve", "MinimalProgram" } });
}
