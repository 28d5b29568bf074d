#pragma once

#include "CommandLine.h"

#include "model/Analysis.h"

namespace tolvane::cli {

inline constexpr int MaxSteps = 1'000'000;

// --steps N and --until-settled, which contradict each other.
void AddSteps(CommandLine& line, RunLength& length);

}
