#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::cli {

// A mistake in the command line; main prints it with the usage line and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Command {
    Help,
    Version,
    Curve,
    Sim,
};

struct Options {
    Command command = Command::Help;
    std::string file = "tolvane.txt";
    int dataSet = 0;
    std::optional<std::uint32_t> seed;
};

// Reads the arguments after the program name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// "0", "1" or a data set's label, "ＴＶ" or "服装".
std::optional<int> ParseDataSet(const std::string& text);

// A whole number 0 … 4294967295 in decimal digits.
std::optional<std::uint32_t> ParseSeed(const std::string& text);

}
