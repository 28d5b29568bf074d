#pragma once

#include "model/Population.h"
#include "model/Scan.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::cli {

enum class Command {
    Help,
    Version,
    Curve,
    Sim,
    Equilibria,
    Sweep,
    Render,
    Generate,
    Check,
    Scan,
};

// A mistake in the command line; main prints it with the command's usage
// line and exits with status 2.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& what, Command command)
        : std::runtime_error(what)
        , command(command)
    {
    }
    Command command;
};

enum class Format { Text, Csv, Json };

struct Options {
    Command command = Command::Help;
    // For Help: the command to explain, Help itself for the overview.
    Command helpTopic = Command::Help;

    std::string file = "tolvane.txt";
    int dataSet = 0;
    Format format = Format::Text;
    std::optional<std::uint32_t> seed;

    // sim and sweep
    std::optional<double> start;
    int steps = 50;
    bool untilSettled = false;
    // A "# seed=…" line before CSV output.
    bool meta = false;
    // The seeds on standard error.
    bool verbose = false;

    // render
    std::string out;
    int runs = 1;
    bool axes = false;
    int scale = 1;
    // "both", "curve" or "series", as the drawing program takes it.
    std::string chart = "both";

    // generate
    PopulationPlan population;
    Crowd crowd = Crowd::Random;
    bool force = false;

    // scan: the plan with its open number, the grid and how to run it
    ScanSetup scan;
    std::string plot;
    bool header = true;
};

inline constexpr int MaxRuns = 1000;
inline constexpr int MaxScale = 16;
inline constexpr std::int64_t MaxMembers = 10'000'000;
inline constexpr int MaxSteps = 1'000'000;

// Reads the arguments after the program name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// "0", "1", a data set's label, "ＴＶ" or "服装", or its ASCII name, "TV" or
// "fashion" (in any case).
std::optional<int> ParseDataSet(const std::string& text);

// A start level: a decimal number 0 ≤ L < 100.
std::optional<double> ParseStart(const std::string& text);

// A whole number 0 … 4294967295 in decimal digits.
std::optional<std::uint32_t> ParseSeed(const std::string& text);

// The one-line synopsis of a command, and its full help with an example.
std::string UsageLine(Command command);
std::string HelpText(Command command);

}
