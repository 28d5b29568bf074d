#pragma once

#include <string>
#include <vector>

namespace tolvane::bench {

// How a program run by a benchmark ended: its exit status (127 when it could
// not be started, 128 when a signal ended it) and its peak memory in kB.
struct Finished {
    int status = 0;
    double peakKb = 0;
};

// Runs a program (found on PATH when the name has no slash) with its
// standard output thrown away, and its standard error too unless
// `keepErrors`, and waits for it.
Finished RunQuietly(std::vector<std::string> arguments, bool keepErrors = false);

}
