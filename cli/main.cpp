// tolvane-cli: reproducible runs of the participation model.

#include "Options.h"

#include "model/Errors.h"
#include "model/MemberFile.h"
#include "model/ReactionCurve.h"
#include "model/Simulation.h"
#include "platform/ErrorText.h"
#include "platform/NumberText.h"

#include <cstdio>
#include <exception>
#include <string>

using namespace tolvane;
using namespace tolvane::cli;

namespace {

constexpr const char* UsageLine = "usage: tolvane-cli curve|sim [--file PATH] [--data-set 0|1|ＴＶ|服装] [--seed N]";

constexpr const char* HelpText = R"(tolvane-cli: the threshold model of collective participation, from the command line.

  tolvane-cli curve [--file PATH] [--data-set 0|1|ＴＶ|服装]
      The reaction curve: 101 lines LEVEL<TAB>VALUE for the levels 0 … 100.
  tolvane-cli sim [--file PATH] [--data-set 0|1|ＴＶ|服装] [--seed N]
      One run of 50 steps: 51 lines STEP<TAB>LEVEL. N (0 … 4294967295) seeds
      the generator before its first advance; without it the clock does.

  --file PATH     the data file (default: tolvane.txt in the current folder)
  --data-set D    0 or ＴＶ (columns 1 and 2), 1 or 服装 (columns 3 and 4)
  --help          this text
  --version       the version

Example:
  tolvane-cli sim --file examples/tolvane.txt --data-set 服装 --seed 42

Exit status: 0 done, 1 the data could not be used (the message says why),
2 a mistake in the command line.
)";

void PrintLevels(const double* values, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += std::to_string(i) + '\t' + ShortestDecimal(values[i]) + '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

int Run(const Options& options)
{
    switch (options.command) {
    case Command::Help:
        std::fputs(HelpText, stdout);
        return 0;
    case Command::Version:
        std::puts("tolvane-cli " TOLVANE_VERSION);
        return 0;
    case Command::Curve:
    case Command::Sim:
        break;
    }

    Curve curve {};
    BuildReactionCurve(LoadMembersFrom(options.file, options.dataSet), curve);
    if (options.command == Command::Curve) {
        PrintLevels(curve.data(), curve.size());
        return 0;
    }
    auto levels = options.seed ? RunSimulation(curve, *options.seed) : RunSimulation(curve);
    PrintLevels(levels.data(), levels.size());
    return 0;
}

}

int main(int argc, char** argv)
{
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tolvane-cli: %s; %s\n", error.what(), UsageLine);
        return 2;
    }
    try {
        int status = Run(options);
        if (std::fflush(stdout) != 0) {
            std::fputs("tolvane-cli: could not write the output.\n", stderr);
            return 1;
        }
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", ErrorReportText(error.what()).c_str());
        return 1;
    }
}
