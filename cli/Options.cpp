#include "Options.h"

#include <charconv>

namespace tolvane::cli {

std::optional<int> ParseDataSet(const std::string& text)
{
    if (text == "0" || text == "ＴＶ")
        return 0;
    if (text == "1" || text == "服装")
        return 1;
    return std::nullopt;
}

std::optional<std::uint32_t> ParseSeed(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {

Command ParseCommand(const std::string& word)
{
    if (word == "curve")
        return Command::Curve;
    if (word == "sim")
        return Command::Sim;
    if (word == "--help" || word == "-h" || word == "help")
        return Command::Help;
    if (word == "--version")
        return Command::Version;
    throw UsageError("unknown command '" + word + "'");
}

}

Options ParseOptions(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw UsageError("no command given");

    Options options;
    options.command = ParseCommand(arguments[0]);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.command = Command::Help;
            return options;
        }
        std::optional<std::string> value;
        if (auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        auto takeValue = [&]() -> std::string {
            if (value)
                return *value;
            if (i + 1 >= arguments.size())
                throw UsageError("option " + name + " needs a value");
            return arguments[++i];
        };

        if (name == "--file") {
            options.file = takeValue();
            if (options.file.empty())
                throw UsageError("--file needs a path");
        } else if (name == "--data-set") {
            auto text = takeValue();
            auto dataSet = ParseDataSet(text);
            if (!dataSet)
                throw UsageError("--data-set must be 0, 1, ＴＶ or 服装, not '" + text + "'");
            options.dataSet = *dataSet;
        } else if (name == "--seed" && options.command == Command::Sim) {
            auto text = takeValue();
            options.seed = ParseSeed(text);
            if (!options.seed)
                throw UsageError("--seed must be a whole number 0 … 4294967295, not '" + text + "'");
        } else {
            throw UsageError("unknown option '" + name + "'");
        }
    }
    return options;
}

}
