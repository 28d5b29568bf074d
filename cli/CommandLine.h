#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::cli {

// A mistake in the command line: main prints it on one line, points to the
// command's help and exits with status 2. `command` is empty for a mistake
// before any command.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& what, std::string command)
        : std::runtime_error(what)
        , command(std::move(command))
    {
    }
    std::string command;
};

// One command's options, over CLI11. Each option is declared once with what
// it takes, what it means and which texts it accepts; the synopsis, the help
// and the checks follow from that. Options are read as texts and turned
// into values by the steps given to AfterParsing, in order, once every text
// has been checked.
class CommandLine {
public:
    explicit CommandLine(const std::string& command);

    CLI::Option* Add(const std::string& name, std::string& target, const std::string& value, const std::string& description);
    CLI::Option* Flag(const std::string& name, bool& target, const std::string& description);
    // The words that are no option, in order (files to read): `value` names
    // them in the synopsis ("PART.json…").
    CLI::Option* Words(std::vector<std::string>& target, const std::string& value, const std::string& description);
    void AfterParsing(std::function<void()> step) { m_steps.push_back(std::move(step)); }

    // Reads the arguments after the command's name. Throws UsageError.
    // Each option's own text is checked in the order the options were given,
    // so of two mistakes the first on the command line is named; how the
    // options fit together is checked after (the AfterParsing steps).
    void Parse(std::vector<std::string> arguments);

    // An option's text as given ("" when not given), for a check of one
    // option that depends on another's text (the varied name of a scan).
    std::string Given(const std::string& name) const;

    // The options in the order they were declared: "[--file PATH] …".
    std::string Synopsis() const;
    // One line an option: its form and what it means, aligned.
    std::string OptionHelp() const;

private:
    std::vector<const CLI::Option*> Options() const;
    void CheckInOrder(const std::vector<std::string>& arguments);

    std::string m_command;
    CLI::App m_app;
    std::vector<std::function<void()>> m_steps;
    std::vector<std::string> m_arguments;
    bool m_takesWords = false;
};

// Checks of an option's text.
CLI::Validator Requiring(const std::string& what, std::function<bool(const std::string&)> accepts);
// A check that throws (CLI::ValidationError or std::runtime_error): its
// message, without the option's name, is the check's.
CLI::Validator Throwing(std::function<void(const std::string&)> check);
CLI::Validator OneOf(const std::vector<std::string>& words);
// A path; "--out --members 5" forgot the name, so a name that begins with
// "--" is refused (a file of that name is written as ./--name).
CLI::Validator PathName();
// A name ending in .png (in any case), or - for standard output where the
// picture may go there.
CLI::Validator PngName(bool standardOutput);

// A whole number low … high in decimal digits.
template <typename Number>
std::optional<Number> ParseWhole(const std::string& text, Number low, Number high);
template <typename Number>
CLI::Validator WholeNumber(Number low, Number high)
{
    return Requiring("a whole number " + std::to_string(low) + " … " + std::to_string(high),
        [low, high](const std::string& text) { return ParseWhole<Number>(text, low, high).has_value(); });
}

// "0", "1", a data set's label, "ＴＶ" or "服装", or its ASCII name, "TV" or
// "fashion" (in any case).
std::optional<int> ParseDataSet(const std::string& text);

// A start level: a decimal number 0 ≤ L < 100.
std::optional<double> ParseStart(const std::string& text);

// A whole number 0 … 4294967295 in decimal digits.
std::optional<std::uint32_t> ParseSeed(const std::string& text);

}
