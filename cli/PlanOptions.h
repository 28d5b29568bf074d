#pragma once

#include "CommandLine.h"

#include "model/Population.h"

#include <cstdint>
#include <string>

namespace tolvane::cli {

// A distribution's text: normal:MEAN,SD, uniform:LOW,HIGH, ladder, const:V
// and, for an exit, never.
CLI::Validator DistributionText(bool exit);

// --crowd quantile|random, with its default; `given`, when set, tells
// whether the option was given.
void AddCrowd(CommandLine& line, Crowd& crowd, Crowd byDefault, bool* given = nullptr);

}
