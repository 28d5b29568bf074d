#include "Options.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace tolvane::cli {

namespace {

struct CommandInfo {
    Command command;
    const char* name;
    const char* synopsis;
    const char* description;
    const char* example;
    std::vector<std::string> options;
};

const std::vector<CommandInfo>& Commands()
{
    static const std::vector<CommandInfo> commands {
        { Command::Curve, "curve", "curve [--file PATH] [--data-set D] [--format text|csv|json]",
            "The reaction curve: for each level 0 … 100, the percentage of members taking part.\n"
            "Text is 101 lines LEVEL<TAB>VALUE, each value in the shortest form that reads back exactly.",
            "tolvane-cli curve --file examples/tolvane.txt --data-set 服装",
            { "--file", "--data-set", "--format" } },
        { Command::Sim, "sim", "sim [--file PATH] [--data-set D] [--seed N] [--format text|csv|json]",
            "One run of 50 steps from a random start: 51 lines STEP<TAB>LEVEL. N (0 … 4294967295)\n"
            "seeds the generator before its first advance; without it the clock does, as in the window.",
            "tolvane-cli sim --file examples/tolvane.txt --seed 42",
            { "--file", "--data-set", "--seed", "--format" } },
        { Command::Equilibria, "equilibria", "equilibria [--file PATH] [--data-set D] [--format text|csv|json]",
            "Every cycle the runs end in, with its basin (the start levels 0 … 99 that end there) and\n"
            "its kind: a stable fixed point draws other starts, a tipping point draws only itself, a\n"
            "cycle swings between two or more levels. Text lines are LEVELS<TAB>KIND<TAB>BASIN; the\n"
            "last line gives the critical mass, the smallest start that ends at the highest stable level.",
            "tolvane-cli equilibria --file examples/cascade/stops/tolvane.txt",
            { "--file", "--data-set", "--format" } },
        { Command::Sweep, "sweep", "sweep [--file PATH] [--data-set D] [--format text|csv|json]",
            "For every start level 0 … 99: the level after 50 steps (what \"Final %\" shows for a start\n"
            "in [START, START + 1)) and the cycle the run ends in: lines START<TAB>FINAL<TAB>CYCLE.",
            "tolvane-cli sweep --file examples/tolvane.txt --data-set 1 --format csv",
            { "--file", "--data-set", "--format" } },
        { Command::Render, "render", "render --out FILE.png [--file PATH] [--data-set D] [--seed N] [--runs K] [--scale S] [--chart both|curve|series] [--force]",
            "The charts as the window shows them after Curve and K Sim runs seeded N, N + 1, … (K is 1\n"
            "unless given, up to 1000; without --seed the clock seeds the first run), time series above\n"
            "the curve, or one of them, scaled S times (1 … 16) without smoothing. Needs no display.\n"
            "--out - writes the picture to standard output. An existing FILE is replaced only if it is a\n"
            "PNG picture, any other file only with --force; a folder, device or pipe never.",
            "tolvane-cli render --file examples/tolvane.txt --seed 7 --runs 3 --scale 2 --out charts.png",
            { "--file", "--data-set", "--out", "--seed", "--runs", "--scale", "--chart", "--force" } },
        { Command::Generate, "generate", "generate --members N [--entry0 DIST] [--exit0 DIST] [--entry1 DIST] [--exit1 DIST] [--seed S] [--out FILE] [--force]",
            "Writes a data file of N members (1 … 10000000) with two data sets. DIST is normal:MEAN,SD,\n"
            "uniform:LOW,HIGH, ladder (0, 1, 2, … by member), const:V or, for an exit, never. Values are\n"
            "whole numbers, entries clamped to 0 … 100, exits to 0 … 999. Defaults: entry0 normal:40,15,\n"
            "exit0 never, entry1 normal:25,10, exit1 normal:60,15. The same seed gives the same file;\n"
            "without --seed the clock seeds it. Without --out (or with --out -) it writes to standard\n"
            "output; an existing FILE is replaced only with --force, and never left half written; a\n"
            "folder, device or pipe is never replaced.",
            "tolvane-cli generate --members 200 --entry0 normal:35,12 --seed 1 --out tolvane.txt",
            { "--members", "--entry0", "--exit0", "--entry1", "--exit1", "--seed", "--out", "--force" } },
    };
    return commands;
}

const CommandInfo* Find(Command command)
{
    for (const auto& info : Commands())
        if (info.command == command)
            return &info;
    return nullptr;
}

std::optional<Command> CommandNamed(const std::string& word)
{
    for (const auto& info : Commands())
        if (word == info.name)
            return info.command;
    return std::nullopt;
}

template<typename Number>
std::optional<Number> ParseWhole(const std::string& text, Number low, Number high)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    Number value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

class Parser {
public:
    Parser(Options& options, const CommandInfo& info)
        : m_options(options)
        , m_info(info)
    {
    }

    void Option(const std::string& name, const std::function<std::string()>& value);

private:
    [[noreturn]] void Fail(const std::string& what) const { throw UsageError(what, m_info.command); }

    // One of a few words, each standing for a value.
    template<typename Value>
    Value Choose(const std::string& name, const std::string& text, std::initializer_list<std::pair<const char*, Value>> choices) const
    {
        std::string words;
        std::size_t index = 0;
        for (const auto& [word, value] : choices) {
            if (text == word)
                return value;
            words += (index == 0 ? "" : index + 1 == choices.size() ? " or " : ", ") + std::string(word);
            ++index;
        }
        Fail(name + " must be " + words + ", not '" + text + "'");
    }

    template<typename Number>
    Number ReadWhole(const std::string& name, const std::string& text, Number low, Number high) const
    {
        auto value = ParseWhole<Number>(text, low, high);
        if (!value)
            Fail(name + " must be a whole number " + std::to_string(low) + " … " + std::to_string(high) + ", not '" + text + "'");
        return *value;
    }

    Distribution ReadDistribution(const std::string& name, const std::string& text, bool exit) const
    {
        auto distribution = ParseDistribution(text, exit);
        if (!distribution)
            Fail(name + " must be normal:MEAN,SD, uniform:LOW,HIGH, ladder, const:V" + (exit ? ", or never" : "") + ", not '" + text + "'");
        return *distribution;
    }

    Options& m_options;
    const CommandInfo& m_info;
};

void Parser::Option(const std::string& name, const std::function<std::string()>& value)
{
    if (std::find(m_info.options.begin(), m_info.options.end(), name) == m_info.options.end())
        Fail("unknown option '" + name + "' for " + m_info.name);

    if (name == "--force") {
        m_options.force = true;
        return;
    }
    const std::string text = value();
    if (name == "--file") {
        if (text.empty())
            Fail("--file needs a path");
        m_options.file = text;
    } else if (name == "--data-set") {
        auto dataSet = ParseDataSet(text);
        if (!dataSet)
            Fail("--data-set must be 0, 1, ＴＶ or 服装, not '" + text + "'");
        m_options.dataSet = *dataSet;
    } else if (name == "--format") {
        m_options.format = Choose<Format>(name, text, { { "text", Format::Text }, { "csv", Format::Csv }, { "json", Format::Json } });
    } else if (name == "--seed") {
        m_options.seed = ParseSeed(text);
        if (!m_options.seed)
            Fail("--seed must be a whole number 0 … 4294967295, not '" + text + "'");
    } else if (name == "--out") {
        if (text.empty())
            Fail("--out needs a path");
        m_options.out = text;
    } else if (name == "--runs") {
        m_options.runs = ReadWhole<int>(name, text, 0, MaxRuns);
    } else if (name == "--scale") {
        m_options.scale = ReadWhole<int>(name, text, 1, MaxScale);
    } else if (name == "--chart") {
        m_options.chart = Choose<ChartChoice>(name, text, { { "both", ChartChoice::Both }, { "curve", ChartChoice::Curve }, { "series", ChartChoice::Series } });
    } else if (name == "--members") {
        m_options.population.members = ReadWhole<std::int64_t>(name, text, 1, MaxMembers);
    } else if (name == "--entry0") {
        m_options.population.entry0 = ReadDistribution(name, text, false);
    } else if (name == "--exit0") {
        m_options.population.exit0 = ReadDistribution(name, text, true);
    } else if (name == "--entry1") {
        m_options.population.entry1 = ReadDistribution(name, text, false);
    } else if (name == "--exit1") {
        m_options.population.exit1 = ReadDistribution(name, text, true);
    }
}

}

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
    return ParseWhole<std::uint32_t>(text, 0, UINT32_MAX);
}

std::string UsageLine(Command command)
{
    if (const auto* info = Find(command))
        return std::string("usage: tolvane-cli ") + info->synopsis;
    return "usage: tolvane-cli curve|sim|equilibria|sweep|render|generate [OPTIONS] (tolvane-cli --help for more)";
}

std::string HelpText(Command command)
{
    if (const auto* info = Find(command)) {
        std::string text = UsageLine(command) + "\n\n" + info->description + "\n";
        if (std::find(info->options.begin(), info->options.end(), "--file") != info->options.end()) {
            text += "\n  --file PATH   the data file (default: tolvane.txt in the current folder)"
                    "\n  --data-set D  0 or ＴＶ (columns 1 and 2), 1 or 服装 (columns 3 and 4)\n";
        }
        return text + "\nExample:\n  " + info->example + "\n";
    }
    std::string text = "tolvane-cli: the threshold model of collective participation, from the command line.\n\n";
    for (const auto& info : Commands())
        text += std::string("  tolvane-cli ") + info.synopsis + "\n";
    text += "\n  tolvane-cli COMMAND --help   what a command does, with an example\n"
            "  tolvane-cli --version        the version\n\n"
            "Exit status: 0 done, 1 the data or a file could not be used (the message says why),\n"
            "2 a mistake in the command line.\n";
    return text;
}

Options ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    if (arguments.empty())
        throw UsageError("no command given", Command::Help);

    const std::string& first = arguments[0];
    if (first == "--help" || first == "-h" || first == "help") {
        options.command = Command::Help;
        if (arguments.size() > 1) {
            auto topic = CommandNamed(arguments[1]);
            if (!topic)
                throw UsageError("unknown command '" + arguments[1] + "'", Command::Help);
            options.helpTopic = *topic;
        }
        if (arguments.size() > 2)
            throw UsageError("unexpected '" + arguments[2] + "' after " + first + " " + arguments[1], Command::Help);
        return options;
    }
    if (first == "--version") {
        if (arguments.size() > 1)
            throw UsageError("unexpected '" + arguments[1] + "' after --version", Command::Help);
        options.command = Command::Version;
        return options;
    }
    auto command = CommandNamed(first);
    if (!command)
        throw UsageError("unknown command '" + first + "'", Command::Help);
    options.command = *command;
    const CommandInfo& info = *Find(*command);

    Parser parser(options, info);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.helpTopic = options.command;
            options.command = Command::Help;
            return options;
        }
        std::optional<std::string> inlineValue;
        if (auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        parser.Option(name, [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            // "--out --members 5" forgot the name; a file called "--members"
            // is written as "./--members".
            if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
                throw UsageError("option " + name + " needs a value", options.command);
            return arguments[++i];
        });
    }

    if (options.command == Command::Render && options.out.empty())
        throw UsageError("render needs --out FILE.png", options.command);
    if (options.command == Command::Generate && arguments.end() == std::find_if(arguments.begin(), arguments.end(), [](const std::string& a) { return a == "--members" || a.starts_with("--members="); }))
        throw UsageError("generate needs --members N", options.command);
    return options;
}

}
