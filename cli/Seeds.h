#pragma once

#include "CommandLine.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane::cli {

// The most runs a command makes, each with a seed of its own.
inline constexpr int MaxRuns = 1000;

// The generator's seed and whether to tell the seeds taken.
struct SeedOptions {
    std::optional<std::uint32_t> seed;
    bool verbose = false;
};

// --seed N.
void AddSeed(CommandLine& line, SeedOptions& seeds);
// --verbose: the seeds on standard error.
void AddVerbose(CommandLine& line, SeedOptions& seeds);

// The seed given, or one from the clock, as the window takes it.
std::uint32_t FirstSeed(const SeedOptions& seeds);

// "seed N" or "seeds N,M,…" on standard error, with --verbose.
void TellSeeds(const SeedOptions& seeds, const std::vector<std::uint32_t>& taken);

}
