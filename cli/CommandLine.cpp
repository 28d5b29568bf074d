/*
 * Reads one command's arguments in two passes over the same option declarations. Parse has
 * CheckInOrder walk them from left to right, so that the first mistake is the one reported, then
 * lets CLI11 fill the targets and runs the stored steps. Options and steps therefore have to be
 * declared before Parse, and the variables they write into must outlive it. The functions further
 * down build validators, which answer with a message or an empty text, and turn texts into values,
 * with none for a text they refuse.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace tolvane::cli {

template <typename Number>
std::optional<Number> ParseWhole(const std::string& text, Number low, Number high)
{
    // Digits alone pass, since from_chars would take a minus sign for a signed type. Leading zeros
    // are fine: "007" is 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    Number value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The header only declares the template, so each number type used with ParseWhole or WholeNumber
// elsewhere needs its instantiation here, or linking fails.
template std::optional<int> ParseWhole<int>(const std::string&, int, int);
template std::optional<std::int64_t> ParseWhole<std::int64_t>(const std::string&, std::int64_t, std::int64_t);
template std::optional<std::uint32_t> ParseWhole<std::uint32_t>(const std::string&, std::uint32_t, std::uint32_t);

CommandLine::CommandLine(const std::string& command)
    : m_command(command)
    , m_app("", "tolvane-cli " + command)
{
    // The empty call takes CLI11's own --help away. Extras are allowed so that Parse can word that
    // complaint itself, and the repeat policy reaches just the options added after it is set.
    m_app.set_help_flag();
    m_app.allow_extras();
    m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

CLI::Option* CommandLine::Add(const std::string& name, std::string& target, const std::string& value, const std::string& description)
{
    return m_app.add_option(name, target, description)->type_name(value);
}

CLI::Option* CommandLine::Flag(const std::string& name, bool& target, const std::string& description)
{
    return m_app.add_flag(name, target, description);
}

CLI::Option* CommandLine::Words(std::vector<std::string>& target, const std::string& value, const std::string& description)
{
    m_takesWords = true;
    return m_app.add_option("words", target, description)->type_name(value);
}

void CommandLine::Parse(std::vector<std::string> arguments)
{
    // Kept in the given order, before the reversal below, because a validator run by CheckInOrder
    // may already call Given.
    m_arguments = arguments;
    try {
        CheckInOrder(arguments);
        // CLI11 takes a vector of arguments from its back, so the first has to stand last.
        std::reverse(arguments.begin(), arguments.end());
        m_app.parse(arguments);
        if (const auto extra = m_app.remaining(); !extra.empty())
            throw CLI::ExtrasError("unexpected '" + extra.front() + "'", CLI::ExitCodes::ExtrasError);
        // Still inside the try: a CLI::ParseError from a step becomes a UsageError too, while
        // other exceptions pass through.
        for (const auto& step : m_steps)
            step();
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what(), m_command);
    }
}

namespace {

// "--name=value" split; "--name" alone has no value.
std::pair<std::string, std::optional<std::string>> Split(const std::string& argument)
{
    const auto equals = argument.find('=');
    // The first equals sign splits: "--a=b=c" is "--a" with "b=c". "--a=" has an empty value,
    // which differs from none.
    if (argument.starts_with("--") && equals != std::string::npos)
        return { argument.substr(0, equals), argument.substr(equals + 1) };
    return { argument, std::nullopt };
}

}

void CommandLine::CheckInOrder(const std::vector<std::string>& arguments)
{
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        auto [name, value] = Split(arguments[i]);
        CLI::Option* option = name.starts_with("-") ? m_app.get_option_no_throw(name) : nullptr;
        if (!option && m_takesWords && !name.starts_with("-"))
            continue;  // one of the command's words
        if (!option)
            throw CLI::ExtrasError("unexpected '" + arguments[i] + "'", CLI::ExitCodes::ExtrasError);
        name = option->get_name();
        // An option that takes a value takes one: a second --vary or --seed
        // would silently replace the first.
        if (!option->get_type_name().empty() && ++seen[name] > 1)
            throw CLI::ValidationError(name, "given more than once; give it once");
        if (option->get_type_name().empty())  // a flag: CLI11 tells what is wrong with one
            continue;
        if (!value) {
            // A missing value is told by CLI11, in its place.
            if (i + 1 >= arguments.size() || m_app.get_option_no_throw(Split(arguments[i + 1]).first))
                return;
            // Takes the next argument as the value and steps over it, so the loop does not read it
            // as an option. An unknown "--x" gets here as well and is left to the validators.
            value = arguments[++i];
        }
        for (int index = 0;; ++index) {
            CLI::Validator* validator = nullptr;
            try {
                // Asking past the last validator throws, and that is what ends the loop.
                validator = option->get_validator(index);
            } catch (const CLI::OptionNotFound&) {
                break;
            }
            // A validator may rewrite its argument, so each gets a fresh copy of the text as
            // given.
            std::string text = *value;
            const std::string problem = (*validator)(text);
            if (!problem.empty())
                throw CLI::ValidationError(name, problem);
        }
    }
}

std::string CommandLine::Given(const std::string& name) const
{
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const auto [given, value] = Split(m_arguments[i]);
        if (given != name)
            continue;
        // For --vary, both "--vary=a" and "--vary a" give "a"; as the last argument, without a
        // value, it gives an empty text.
        if (value)
            return *value;
        return i + 1 < m_arguments.size() ? m_arguments[i + 1] : std::string();
    }
    return {};
}

std::vector<const CLI::Option*> CommandLine::Options() const
{
    return m_app.get_options([](const CLI::Option*) { return true; });
}

namespace {

std::string Shown(const CLI::Option& option)
{
    const std::string name = option.get_name();
    const std::string value = option.get_type_name();
    if (!option.nonpositional())
        return value;  // the command's words
    return value.empty() ? name : name + " " + value;
}

}

std::string CommandLine::Synopsis() const
{
    std::string synopsis = m_command;
    for (const CLI::Option* option : Options())
        synopsis += " " + (option->get_required() ? Shown(*option) : "[" + Shown(*option) + "]");
    return synopsis;
}

std::string CommandLine::OptionHelp() const
{
    std::size_t width = 0;
    for (const CLI::Option* option : Options())
        width = std::max(width, Shown(*option).size());
    std::string text;
    for (const CLI::Option* option : Options()) {
        const std::string shown = Shown(*option);
        // Two spaces follow the longest form: if that is "--file PATH" (11), "--force" (7) gets 11
        // - 7 + 2 = 6.
        text += "  " + shown + std::string(width - shown.size() + 2, ' ') + option->get_description() + "\n";
    }
    return text;
}

CLI::Validator Requiring(const std::string& what, std::function<bool(const std::string&)> accepts)
{
    // An empty text is CLI11's sign that the check passed. The lambda copies both values because
    // the validator lives on after this call.
    return CLI::Validator(
        [what, accepts](std::string& text) { return accepts(text) ? std::string() : "must be " + what + ", not '" + text + "'"; }, "");
}

CLI::Validator Throwing(std::function<void(const std::string&)> check)
{
    return CLI::Validator(
        [check](std::string& text) -> std::string {
            try {
                check(text);
                return {};
            } catch (const CLI::ValidationError& error) {
                // "--vary: must be …": the option's name is said by whoever reports it.
                const std::string what = error.what();
                const auto colon = what.find(": ");
                // Only a message that begins with a dash loses its start, so a colon inside
                // another message stays. "--vary: bad" has its colon at 6 and becomes "bad".
                return what.starts_with("-") && colon != std::string::npos ? what.substr(colon + 2) : what;
            } catch (const std::exception& error) {
                return error.what();
            }
        },
        "");
}

CLI::Validator OneOf(const std::vector<std::string>& words)
{
    std::string listed;
    for (std::size_t i = 0; i < words.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == words.size() ? " or "
                                                       : ", ")
            + words[i];
    return Requiring(listed, [words](const std::string& text) { return std::find(words.begin(), words.end(), text) != words.end(); });
}

CLI::Validator PathName()
{
    return Requiring("a path (./NAME for one that begins with --)", [](const std::string& text) { return !text.empty() && !text.starts_with("--"); });
}

CLI::Validator PngName(bool standardOutput)
{
    return Requiring(standardOutput ? "a name ending in .png, or - for standard output" : "a name ending in .png", [standardOutput](const std::string& text) {
        if (text == "-")
            return standardOutput;
        std::string lower = text.size() >= 4 ? text.substr(text.size() - 4) : text;
        // std::tolower needs a value in the range of unsigned char; a byte of a UTF-8 name may be
        // negative as a plain char.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower == ".png";
    });
}

std::optional<int> ParseDataSet(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "0" || text == "ＴＶ" || lower == "tv")
        return 0;
    if (text == "1" || text == "服装" || lower == "fashion")
        return 1;
    return std::nullopt;
}

std::optional<double> ParseStart(const std::string& text)
{
    // Keeps out a minus sign, exponents, "inf" and "nan", which from_chars would read.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // In "1.2.3" the reading stops at the second point, short of the end, so it is refused; 99.9
    // passes and 100 does not.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value < 100))
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseSeed(const std::string& text)
{
    // 4294967296 no longer fits the type and yields no value.
    return ParseWhole<std::uint32_t>(text, 0, UINT32_MAX);
}

}
