#pragma once

#include "Options.h"

namespace tolvane::cli {

// Runs `tolvane-cli scan`: the rows to standard output as they are done, a
// progress bar on a terminal's standard error while a long scan runs, and
// the bifurcation picture if asked.
void RunScanCommand(const Options& options);

}
