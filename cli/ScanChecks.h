#pragma once

#include "model/Scan.h"

#include <string>
#include <utility>

namespace tolvane::cli {

// --vary NAME=FROM:TO:STEP: the varied name and its exact grid. Throws
// CLI::ValidationError naming --vary.
std::pair<std::string, ScanGrid> ParseVary(const std::string& text);

// Each part of the plan that does not hold the varied name must make sense
// as it stands, and is blamed by its own option; the parts that hold it must
// make a population at every value this shard computes, checked once before
// the scan starts. Throws CLI::ValidationError.
void CheckScanPlan(const ScanSetup& scan);

}
