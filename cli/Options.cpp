/*
 * Turns the words of the command line into an Options value, and builds the usage and help texts
 * from the same declarations. ParseOptions settles help, version and unknown commands first, then
 * hands the remaining words to a CommandLine, which declares one command's options with CLI11,
 * holds values that need converting as text, and converts them once the checks have passed. Rules
 * that span several options, above all those of a scan, are checked after that conversion, because
 * they need finished values. Help and usage build a CommandLine over a throwaway Options and read
 * its option list back, so a new option shows up there without further work. Mistakes in the
 * command line leave ParseOptions as UsageError.
 */
#include "Options.h"

#include "platform/core/NumberText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <cmath>
#include <thread>

namespace tolvane::cli {

namespace {

// One row of the command table. The name is both what the user types and what the help prints, and
// the example is printed word for word at the end of the command's help.
struct CommandInfo {
    Command command;
    const char* name;
    const char* description;
    const char* example;
};

// The order here is the order of the synopses in the general help. Help and Version have no row,
// so Find gives null for them and CommandNamed does not know them as words.
const std::vector<CommandInfo>& Commands()
{
    // Built on the first call and kept until the program ends, which is why Find may hand out
    // pointers into it.
    static const std::vector<CommandInfo> commands {
        { Command::Curve, "curve",
            "The reaction curve: for each level 0 … 100, the percentage of members taking part.\n"
            "Text is 101 lines LEVEL<TAB>VALUE, each value in the shortest form that reads back exactly.",
            "tolvane-cli curve --file examples/tolvane.txt --data-set 服装" },
        { Command::Sim, "sim",
            "One run of 50 steps from a random start: 51 lines STEP<TAB>LEVEL (CSV: step,level). N seeds\n"
            "the generator before its first advance; without it the clock does, as in the window, and\n"
            "--verbose tells the seed on standard error (JSON always carries it, CSV with --meta in a\n"
            "first line \"# seed=N\"). --start L runs from L instead of a random start; --until-settled\n"
            "runs until the run stands on its cycle. --runs K makes K runs, the first seeded N, the others\n"
            "from a well-mixed sequence derived from N: lines RUN<TAB>SEED<TAB>STEP<TAB>LEVEL.",
            "tolvane-cli sim --file examples/tolvane.txt --seed 42" },
        { Command::Equilibria, "equilibria",
            "The map a run follows, from a whole level L to the curve at L cut to a whole number, and\n"
            "every cycle it has on 0 … 100, one a line: LEVELS<TAB>KIND<TAB>BASIN. The basin is the start\n"
            "levels 0 … 99 whose runs end in the cycle. Kinds, the same for fixed points and longer cycles:\n"
            "  attracting  its basin holds a start outside the cycle;\n"
            "  isolated    it is reached only from its own levels;\n"
            "  unreached   no start ends in it.\n"
            "Then \"tipping boundaries\": each start B whose run ends in another cycle than the run from\n"
            "B - 1; \"critical mass\": the smallest start from which every higher start ends in the highest\n"
            "attracting cycle, or none with the reason. Last, apart from the cycles, the textbook view:\n"
            "each \"crossing\" of the curve (drawn straight between whole levels) and the diagonal, judged\n"
            "by the curve's slope there: stable when it lies strictly between -1 and 1 (runs near it move\n"
            "towards it), unstable when steeper either way (they move away, or overshoot further each\n"
            "step: the tent of entries uniform:0,50 and exits uniform:50,100 crosses at 66 from above,\n"
            "unstable), neutral at exactly 1 or -1, touching where the curve stays on one side.\n"
            "CSV: cycle,period,kind,basin_size,basin,critical_mass.",
            "tolvane-cli equilibria --file examples/cascade/stops/tolvane.txt" },
        { Command::Sweep, "sweep",
            "For every start level 0 … 99: the level after 50 steps (what \"Final %\" shows for a start\n"
            "in [START, START + 1)) and the cycle the run ends in: lines START<TAB>FINAL<TAB>CYCLE. With\n"
            "--until-settled each run stops as soon as it stands on its cycle, FINAL is that level, and a\n"
            "fourth column STEPS tells how many steps it took.",
            "tolvane-cli sweep --file examples/tolvane.txt --data-set 1 --format csv" },
        { Command::Render, "render",
            "The charts as the window shows them after Curve and K Sim runs (the first seeded N, the\n"
            "others from a well-mixed sequence derived from N; without --seed the clock seeds the first),\n"
            "time series above the curve, or one of them, scaled without smoothing. The seeds are kept in\n"
            "the PNG's text \"Seeds\" (and told on standard error with --verbose). --axes adds tick\n"
            "numbers and axis titles around the charts; without it the picture is the window's pixels.\n"
            "Needs no display. An existing FILE is replaced only if it is a PNG picture, any other file\n"
            "only with --force; a folder, device or pipe never.",
            "tolvane-cli render --file examples/tolvane.txt --seed 7 --runs 3 --scale 2 --out charts.png" },
        { Command::Generate, "generate",
            "Writes a data file of N members with two data sets. DIST is normal:MEAN,SD,\n"
            "uniform:LOW,HIGH, ladder (0, 1, 2, … by member), const:V or, for an exit, never. Values are\n"
            "whole numbers, entries clamped to 0 … 100, exits to 0 … 999. --crowd quantile writes the\n"
            "expected crowd instead of a random one (see scan). The same seed gives the same\n"
            "file; without --seed the clock seeds it. An existing FILE is replaced only with --force,\n"
            "and never left half written; a folder, device or pipe is never replaced.",
            "tolvane-cli generate --members 200 --entry0 normal:35,12 --seed 1 --out tolvane.txt" },
        { Command::Scan, "scan",
            "Runs many populations: one number of the plan varies over a grid (--vary NAME=FROM:TO:STEP,\n"
            "NAME written in its place: --entry0 normal:25,S or --members M), each value FROM + i × STEP,\n"
            "exact: FROM, TO and STEP are decimals of at most 9 places (at most about 16 digits in all).\n"
            "For each value and crowd, the run from --start (default 0, nobody taking part) goes on until\n"
            "it stands on its cycle. Quantile crowds (the default, one expected crowd a value): lines\n"
            "VALUE FINAL CYCLE STEPS, FINAL the lowest level of the cycle. Random crowds (--repeats R a\n"
            "value, default 1000): VALUE CROWDS MEAN MIN Q25 MEDIAN Q75 MAX SHARE_ABOVE_HALF of the FINALs;\n"
            "JSON adds the 101 counts of crowds by FINAL. Entries below 0 count as 0, above 100 as 100:\n"
            "such a member takes part only when everyone does, which a run from below never reaches, so\n"
            "never joins (as in generate's files). --shard K/N computes the values\n"
            "whose index is K modulo N; shards' outputs, concatenated (--no-header) and sorted, equal the\n"
            "whole scan. The same seed gives the same output on any number of threads. --plot keeps at\n"
            "most 1412 columns of the picture, gathering the values of a column when there are more.",
            "tolvane-cli scan --members 100 --entry0 normal:25,S --vary S=0:40:0.01 --plot sigma.png" },
        { Command::Check, "check",
            "A diagnosis of a data file, by the reading rules, for both data sets: rows, members, rows\n"
            "that make no member (entry above 100), members who never leave, negative entries, a last\n"
            "record cut short by the end of the file (padded with zeros), blank content after the last\n"
            "record (which counts as a member of zeros), and the first number that breaks the number\n"
            "rules, each with its line. Exit status 0 when both data sets read, 1 otherwise.",
            "tolvane-cli check --file examples/tolvane.txt" },
    };
    return commands;
}

// Null for a command without a row. Callers that may hold Help or Version must test the result, as
// UsageLine and HelpText do.
const CommandInfo* Find(Command command)
{
    for (const auto& info : Commands())
        if (info.command == command)
            return &info;
    return nullptr;
}

// The match is exact and case matters: "Sim" is not a command.
std::optional<Command> CommandNamed(const std::string& word)
{
    for (const auto& info : Commands())
        if (word == info.name)
            return info.command;
    return std::nullopt;
}

// Reads the whole text as a decimal number within low … high, both included, or gives nothing. The
// validators and the later conversions both go through it, so a text that passed its check with
// the same or a narrower range can be dereferenced without a test.
template<typename Number>
std::optional<Number> ParseWhole(const std::string& text, Number low, Number high)
{
    // Letting digits alone through refuses signs, spaces and the empty text before from_chars,
    // which would accept a minus for signed types. Leading zeros pass: "007" is 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    Number value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for the type comes back as an error code, not wrapped: 4294967296 read as
    // a 32-bit unsigned value is refused here, before the range is looked at.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// A check of an option's text: empty when the text is fine, else what it must be.
CLI::Validator Requiring(const std::string& what, std::function<bool(const std::string&)> accepts)
{
    // Both captures are copies, since the validator lives on in the option after the arguments are
    // gone. The empty last argument is the validator's description: CLI11 appends a description to
    // the option's type name, which would then appear in the synopsis and the help through Shown.
    return CLI::Validator(
        [what, accepts](std::string& text) { return accepts(text) ? std::string() : "must be " + what + ", not '" + text + "'"; }, "");
}

// The bounds serve both the message and the test, so what the user is told is what is enforced.
// Parse reads the text again with its own bounds, which must be at least as wide as these or its
// dereference has no value.
template<typename Number>
CLI::Validator WholeNumber(Number low, Number high)
{
    return Requiring("a whole number " + std::to_string(low) + " … " + std::to_string(high),
        [low, high](const std::string& text) { return ParseWhole<Number>(text, low, high).has_value(); });
}

// Accepts exactly the listed words, case included, and names them in the message.
CLI::Validator OneOf(const std::vector<std::string>& words)
{
    std::string listed;
    // The separator depends on the position: nothing before the first word, " or " before the
    // last, a comma otherwise. For text, csv, json this gives "text, csv or json", and for text,
    // json it gives "text or json".
    for (std::size_t i = 0; i < words.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return Requiring(listed, [words](const std::string& text) { return std::find(words.begin(), words.end(), text) != words.end(); });
}

// The flag goes to ParseDistribution as well as into the message, so "never" is offered and
// accepted for exits and not for entries.
CLI::Validator DistributionText(bool exit)
{
    return Requiring(std::string("normal:MEAN,SD, uniform:LOW,HIGH, ladder, const:V") + (exit ? ", or never" : ""),
        [exit](const std::string& text) { return ParseDistribution(text, exit).has_value(); });
}

// The options of one command, in the order of its synopsis, straight into
// Options as they are read. Each option says once what it takes, what it
// means and which values it accepts; the synopsis, the help and the checks
// all follow from that.
class CommandLine {
public:
    // The command must have a row in the table, since its name is read through Find without a
    // test. The given Options must outlive this object: options write straight into it, and
    // AddCrowd sets a default there during construction.
    CommandLine(Command command, Options& options)
        : m_app("", std::string("tolvane-cli ") + Find(command)->name)
        , m_command(command)
        , m_options(options)
    {
        // Called without a name, this removes CLI11's own help flag. ParseOptions looks for --help
        // itself, and the flag would otherwise turn up in every synopsis and option list.
        m_app.set_help_flag();
        // Unknown words are collected instead of making CLI11 throw, so that Parse can report the
        // first of them in its own wording.
        m_app.allow_extras();
        // CLI11 copies these defaults into an option when it is added, so this has to come before
        // the first Add.
        m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
        switch (command) {
        case Command::Curve:
        case Command::Equilibria:
            AddData();
            AddFormat();
            break;
        case Command::Sweep:
            AddData();
            AddFormat();
            AddSteps();
            break;
        case Command::Check:
            // Check does not use AddData, because it looks at both data sets and so has no
            // --data-set. Its formats leave out csv for the same reason that it declares --format
            // itself instead of calling AddFormat.
            Add("--file", m_options.file, "PATH", "the data file (default: tolvane.txt in the current folder)")->check(NonEmpty());
            Add("--format", m_format, "text|json", "text (the default) or one json document")->check(OneOf({ "text", "json" }));
            break;
        case Command::Sim:
            AddData();
            AddSeed("N");
            AddFormat();
            Add("--start", m_start, "L", "run from level L (0 ≤ L < 100) instead of a random start")
                ->check(Requiring("a level 0 ≤ L < 100", [](const std::string& text) { return ParseStart(text).has_value(); }));
            AddSteps();
            // A simulation needs at least one run, while render below takes 0 as well and then
            // draws no run. The lower bound is enforced by this option's check alone, since Parse
            // converts --runs with 0 as the bound for both commands.
            AddRuns("runs (1 … " + std::to_string(MaxRuns) + ", default 1)", 1);
            m_app.add_flag("--meta", m_options.meta, "a first CSV line \"# seed=N\"");
            AddVerbose();
            break;
        case Command::Render:
            Add("--out", m_out, "FILE.png", "where the picture goes; - for standard output")->required()->check(NonEmpty())->check(PngName());
            AddData();
            AddSeed("N");
            AddRuns("Sim runs drawn (0 … " + std::to_string(MaxRuns) + ", default 1)", 0);
            Add("--scale", m_scale, "S", "every pixel repeated S times (1 … " + std::to_string(MaxScale) + ", default 1)")
                ->check(WholeNumber<int>(1, MaxScale));
            Add("--chart", m_options.chart, "both|curve|series", "both charts (the default) or one of them")->check(OneOf({ "both", "curve", "series" }));
            m_app.add_flag("--axes", m_options.axes, "tick numbers and axis titles around the charts");
            AddForce();
            AddVerbose();
            break;
        case Command::Generate:
            Add("--members", m_members, "N", "members (1 … " + std::to_string(MaxMembers) + ")")->required()->check(WholeNumber<std::int64_t>(1, MaxMembers));
            // These four are checked as they are read, because generate's plan holds finished
            // numbers. Scan's options of the same names cannot be.
            AddDistribution("--entry0", m_entry0, false, "entry of data set 0 (default normal:40,15)");
            AddDistribution("--exit0", m_exit0, true, "exit of data set 0 (default never)");
            AddDistribution("--entry1", m_entry1, false, "entry of data set 1 (default normal:25,10)");
            AddDistribution("--exit1", m_exit1, true, "exit of data set 1 (default normal:60,15)");
            AddSeed("S");
            Add("--out", m_out, "FILE", "the file to write (default, or -: standard output)")->check(NonEmpty());
            AddForce();
            AddVerbose();
            AddCrowd("random");
            break;
        case Command::Scan:
            // This and the four distributions carry no check here: the varied name may stand in
            // them, as in normal:25,S, and it is not known until --vary has been taken apart.
            // CheckScanPlan judges them later.
            Add("--members", m_scanMembers, "N", "members, a whole number or the varied name (default 100)");
            Add("--entry0", m_scanDistributions[0], "DIST", "entry of data set 0 (default normal:40,15)");
            Add("--exit0", m_scanDistributions[1], "DIST", "exit of data set 0 (default never)");
            Add("--entry1", m_scanDistributions[2], "DIST", "entry of data set 1 (default normal:25,10)");
            Add("--exit1", m_scanDistributions[3], "DIST", "exit of data set 1 (default normal:60,15)");
            Add("--vary", m_vary, "NAME=FROM:TO:STEP", "the number that varies and its grid")->required();
            AddCrowd("quantile");
            Add("--repeats", m_repeats, "R", "random crowds a value (1 … 1000000, default 1000)")->check(WholeNumber<int>(1, 1'000'000));
            AddSeed("S");
            Add("--data-set", m_dataSet, "D", "the data set the plan's columns are read for (default 0)")
                ->check(Requiring("0, ＴＶ or TV, or 1, 服装 or fashion", [](const std::string& text) { return ParseDataSet(text).has_value(); }));
            Add("--start", m_start, "L", "the level runs start from (0 ≤ L < 100, default 0)")
                ->check(Requiring("a level 0 ≤ L < 100", [](const std::string& text) { return ParseStart(text).has_value(); }));
            AddFormat();
            Add("--plot", m_plot, "FILE.png", "the bifurcation picture: levels reached across the values")->check(NonEmpty())->check(PngName());
            AddForce();
            // No validator either, since K and N have to be compared with each other. FinishScan
            // does that.
            Add("--shard", m_shard, "K/N", "only the values whose index is K modulo N (0 ≤ K < N)");
            m_app.add_flag("--no-header", m_noHeader, "CSV without its header line, for joining shards");
            Add("--threads", m_threads, "T", "threads to run on (default: every core)")->check(WholeNumber<int>(1, 1024));
            AddVerbose();
            break;
        case Command::Help:
        case Command::Version:
            break;
        }
    }

    // Reads the arguments after the command's name. Throws CLI::ParseError.
    void Parse(std::vector<std::string> arguments)
    {
        // An option that takes a value takes one: a second --vary or --seed
        // would silently replace the first.
        for (const CLI::Option* option : Options()) {
            // Flags are added without a type name, so an empty one tells them apart. Repeating a
            // flag changes nothing and is let through.
            if (option->get_type_name().empty())  // a flag
                continue;
            const std::string name = option->get_name();
            // Both spellings are counted, so "--seed 1 --seed=2" makes 2 and is refused. Comparing
            // with the name plus "=" keeps an option from matching a longer one that begins with
            // the same letters.
            const auto given = std::count_if(arguments.begin(), arguments.end(),
                [&](const std::string& argument) { return argument == name || argument.starts_with(name + "="); });
            if (given > 1)
                throw CLI::ValidationError(name, "given more than once; give it once");
        }
        // CLI11 takes a vector of arguments from its back, so it must be handed over in reverse
        // order.
        std::reverse(arguments.begin(), arguments.end());
        m_app.parse(arguments);
        // These are the words allow_extras let through. Without this test a mistyped option would
        // pass unnoticed.
        if (const auto extra = m_app.remaining(); !extra.empty())
            throw CLI::ExtrasError("unexpected '" + extra.front() + "'", CLI::ExitCodes::ExtrasError);
        // Every text was checked above; now each becomes its value.
        if (!m_dataSet.empty())
            m_options.dataSet = *ParseDataSet(m_dataSet);
        // The option's check admitted only its listed words, so whatever is neither csv nor json
        // is text.
        if (!m_format.empty())
            m_options.format = m_format == "csv" ? Format::Csv : m_format == "json" ? Format::Json : Format::Text;
        if (!m_seed.empty())
            m_options.seed = *ParseSeed(m_seed);
        if (!m_out.empty())
            m_options.out = m_out;
        // An empty string means the option was not given, and the value already in Options stays.
        // The same holds for the other texts converted here.
        if (!m_runs.empty())
            m_options.runs = *ParseWhole<int>(m_runs, 0, MaxRuns);
        if (!m_start.empty())
            m_options.start = *ParseStart(m_start);
        if (!m_steps.empty())
            m_options.steps = *ParseWhole<int>(m_steps, 1, MaxSteps);
        // Tested on the text and not on the number, so that giving --steps with its default value
        // 50 also counts as a contradiction.
        if (!m_steps.empty() && m_options.untilSettled)
            throw CLI::ValidationError("--steps and --until-settled", "a run until settled takes the steps it needs; give one or the other");
        if (!m_crowd.empty())
            m_options.crowd = m_crowd == "random" ? Crowd::Random : Crowd::Quantile;
        // Must come after the data set, the crowd and the start have been converted, because
        // FinishScan copies them out of m_options into the scan.
        if (m_command == Command::Scan)
            FinishScan();
        // Asking for one run is no contradiction: "--start 30 --runs 1" passes, "--start 30 --runs
        // 2" does not.
        if (m_options.start && m_options.runs > 1)
            throw CLI::ValidationError("--start and --runs", "a given start makes every run the same; give one or the other");
        if (!m_scale.empty())
            m_options.scale = *ParseWhole<int>(m_scale, 1, MaxScale);
        if (!m_members.empty())
            m_options.population.members = *ParseWhole<std::int64_t>(m_members, 1, MaxMembers);
        SetDistribution(m_entry0, m_options.population.entry0, false);
        SetDistribution(m_exit0, m_options.population.exit0, true);
        SetDistribution(m_entry1, m_options.population.entry1, false);
        SetDistribution(m_exit1, m_options.population.exit1, true);
    }

    // The scan's options that hang together, checked together.
    void FinishScan()
    {
        ScanSetup& scan = m_options.scan;
        // Without --crowd this is the default that AddCrowd put there when the options were
        // declared, quantile for a scan.
        scan.crowd = m_options.crowd;
        scan.dataSet = m_options.dataSet;
        // A quantile crowd fixes the count at 1. Random crowds take 1000 unless told otherwise.
        // The next test refuses a --repeats that would have had no effect.
        scan.repeats = scan.crowd == Crowd::Random ? (m_repeats.empty() ? 1000 : *ParseWhole<int>(m_repeats, 1, 1'000'000)) : 1;
        if (scan.crowd == Crowd::Quantile && !m_repeats.empty())
            throw CLI::ValidationError("--repeats", "only random crowds repeat; a quantile crowd is one crowd");
        if (m_options.start)
            scan.start = *m_options.start;
        // PngName accepts "-" because render may write its picture to standard output. A scan
        // prints its rows there, so the picture would be mixed into them.
        if (m_plot == "-")
            throw CLI::ValidationError("--plot", "the rows go to standard output; give the picture a file name (FILE.png)");
        m_options.plot = m_plot;
        m_options.header = !m_noHeader;
        // hardware_concurrency may return 0 when the number of cores is unknown, so at least one
        // thread is taken.
        scan.threads = m_threads.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threads, 1, 1024);
        if (!m_shard.empty()) {
            const auto slash = m_shard.find('/');
            // The text is cut at the first slash and both halves must be whole numbers: "3/8"
            // gives index 3 of 8, "8/8" fails the comparison below, and "1/2/3" fails because
            // "2/3" is not a number.
            const auto index = slash == std::string::npos ? std::nullopt : ParseWhole<int>(m_shard.substr(0, slash), 0, 1'000'000);
            const auto count = slash == std::string::npos ? std::nullopt : ParseWhole<int>(m_shard.substr(slash + 1), 1, 1'000'000);
            if (!index || !count || *index >= *count)
                throw CLI::ValidationError("--shard", "must be K/N with 0 ≤ K < N, not '" + m_shard + "'");
            scan.shardIndex = *index;
            scan.shardCount = *count;
        }

        // NAME=FROM:TO:STEP
        const auto equals = m_vary.find('=');
        // Without an equals sign the whole text becomes the name and the list of numbers stays
        // empty, so the message about the form below catches that case too.
        const std::string name = m_vary.substr(0, equals);
        // The name must begin with a letter, so that it cannot be taken for a number in the plan.
        // The cast to unsigned char is needed because isalpha is undefined for negative values,
        // which bytes of non-ASCII text can have.
        const bool nameOk = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]))
            && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
        std::vector<std::string> numbers;
        if (equals != std::string::npos) {
            const std::string rest = m_vary.substr(equals + 1);
            // Splits at the colons: "0:40:0.01" gives "0", "40" and "0.01". The loop runs while
            // begin is at most the size, not below it, so a trailing colon yields an empty last
            // piece: "0:40:" still makes three pieces, the last of them empty.
            for (std::size_t begin = 0; begin <= rest.size();) {
                const std::size_t end = std::min(rest.find(':', begin), rest.size());
                numbers.push_back(rest.substr(begin, end - begin));
                begin = end + 1;
            }
        }
        // Filled by ScanGrid::Parse with a more precise complaint, which is therefore reported
        // before the general one about the form.
        std::string inexact;
        const auto grid = numbers.size() == 3 ? ScanGrid::Parse(numbers[0], numbers[1], numbers[2], &inexact) : std::nullopt;
        if (!inexact.empty())
            throw CLI::ValidationError("--vary", inexact + ": '" + m_vary + "'");
        if (!nameOk || !grid)
            throw CLI::ValidationError("--vary", "must be NAME=FROM:TO:STEP (S=0:40:0.01), not '" + m_vary + "'");
        scan.grid = *grid;
        // The order of these three tests matters: a step above 0 makes the division below legal,
        // and TO not below FROM keeps its result from being negative.
        if (scan.grid.stepUnits <= 0)
            throw CLI::ValidationError("--vary", "the step must be above 0, not " + numbers[2]);
        if (scan.grid.toUnits < scan.grid.fromUnits)
            throw CLI::ValidationError("--vary", "the range is empty: TO is below FROM");
        // The quotient counts steps, and the points are one more: 0:40:0.01 has 4000 steps and
        // 4001 points. Refusing a quotient equal to the limit therefore allows exactly
        // MaxScanPoints points.
        if ((scan.grid.toUnits - scan.grid.fromUnits) / scan.grid.stepUnits >= MaxScanPoints)
            throw CLI::ValidationError("--vary", "more than 10 million points; take a larger step or shard the scan");

        scan.plan.variable = name;
        // Parts not given keep the plan's own defaults, and these go through the same checks as
        // the given ones.
        if (!m_scanMembers.empty())
            scan.plan.members = m_scanMembers;
        for (std::size_t i = 0; i < m_scanDistributions.size(); ++i)
            if (!m_scanDistributions[i].empty())
                scan.plan.distributions[i] = m_scanDistributions[i];
        // A name that stands nowhere would compute the same population at every value, so it is
        // refused as a likely slip. This needs the variable and all five parts in place, hence its
        // position after them.
        if (!scan.plan.Mentions())
            throw CLI::ValidationError("--vary", "'" + name + "' stands nowhere in the plan; write it in place of a number (--entry0 normal:25," + name + ")");
        // Comes last because it walks the grid and the shard, both of which must already be valid.
        CheckScanPlan(scan);
    }

    // Each part of the plan that does not hold the varied name must make
    // sense as it stands, and is blamed by its own option; the others must
    // make a population at every value of the grid.
    static void CheckScanPlan(const ScanSetup& scan)
    {
        using Part = ScanPlan::Part;
        // Indexed by the number of the Part, so the order must follow the enumeration. A part
        // added there needs its option name here.
        static const char* const OptionNames[] = { "--members", "--entry0", "--exit0", "--entry1", "--exit1" };
        const std::string& name = scan.plan.variable;
        std::vector<Part> varied;
        for (const Part part : { Part::Members, Part::Entry0, Part::Exit0, Part::Entry1, Part::Exit1 }) {
            // Parts that hold the name are set aside for the walk over the grid. The others are
            // judged once, here, since they read the same at each value.
            if (scan.plan.Mentions(part)) {
                varied.push_back(part);
                continue;
            }
            const std::string option = OptionNames[static_cast<int>(part)];
            // The name does not occur in this part, so the value passed has no bearing on the
            // text.
            const std::string text = scan.plan.PartAt(part, 0);
            if (part == Part::Members) {
                if (!ParseWhole<std::int64_t>(text, 1, MaxMembers))
                    throw CLI::ValidationError(option, "must be a whole number 1 … " + std::to_string(MaxMembers) + " or the varied name, not '" + text + "'");
            } else if (!ParseDistribution(text, part == Part::Exit0 || part == Part::Exit1)) {
                const bool exit = part == Part::Exit0 || part == Part::Exit1;
                throw CLI::ValidationError(option, std::string("must be normal:MEAN,SD, uniform:LOW,HIGH, ladder, const:V") + (exit ? ", or never" : "")
                        + " (SD not negative, LOW not above HIGH), not '" + text + "'");
            }
        }
        // Members are a count, so a fractional start or step is refused at once, with a clearer
        // message than the first bad value would give.
        if (std::find(varied.begin(), varied.end(), Part::Members) != varied.end() && !scan.grid.Whole())
            throw CLI::ValidationError("--vary", "members vary in whole steps from a whole number");
        // Every value this shard computes, once, before the scan starts: the
        // varied parts only.
        const std::int64_t count = scan.grid.Count();
        // Visits the indices that are K modulo N: with 10 values and shard 1/4 these are 1, 5 and
        // 9. A bad value in another shard is not reported here. When K is not below the count, the
        // loop has nothing to visit.
        for (std::int64_t index = scan.shardIndex; index < count; index += scan.shardCount) {
            const double value = scan.grid.Value(index);
            for (const Part part : varied) {
                const std::string text = scan.plan.PartAt(part, value);
                // The text is tested after the value has been written into it, by the same parsers
                // as a fixed part. A grid can thus be good at one end and fail at the other:
                // uniform:L,50 with L from 40 to 60 fails as soon as L passes 50.
                const bool good = part == Part::Members ? ParseWhole<std::int64_t>(text, 1, MaxMembers).has_value()
                                                        : ParseDistribution(text, part == Part::Exit0 || part == Part::Exit1).has_value();
                if (!good)
                    throw CLI::ValidationError("--vary", "the plan makes no population at " + name + " = " + ScanValueText(scan, value) + ": "
                            + OptionNames[static_cast<int>(part)] + " " + text
                            + (part == Part::Members ? " (members must be a whole number 1 … 10000000)" : " (a negative spread, or LOW above HIGH)"));
            }
        }
    }

    std::string Synopsis() const
    {
        // The application's name carries the program's name in front. It is cut off here because
        // UsageLine and HelpText put it there themselves.
        std::string synopsis = m_app.get_name().substr(std::string("tolvane-cli ").size());
        // Optional ones go in brackets, required ones stand bare. For curve this gives "curve
        // [--file PATH] [--data-set D] [--format text|csv|json]".
        for (const CLI::Option* option : Options())
            synopsis += " " + (option->get_required() ? Shown(*option) : "[" + Shown(*option) + "]");
        return synopsis;
    }

    std::string OptionHelp() const
    {
        // A first pass finds the longest option, so that the descriptions line up in the second.
        // For curve it is "--format text|csv|json" with 22 characters, and "--file PATH" with 11
        // is followed by 13 spaces.
        std::size_t width = 0;
        for (const CLI::Option* option : Options())
            width = std::max(width, Shown(*option).size());
        std::string text;
        for (const CLI::Option* option : Options()) {
            const std::string shown = Shown(*option);
            text += "  " + shown + std::string(width - shown.size() + 2, ' ') + option->get_description() + "\n";
        }
        return text;
    }

private:
    // CLI11 keeps a reference to the target and writes to it during parsing, so the target must be
    // a member or belong to m_options, never a local. The option is returned so that callers can
    // chain required and check onto it.
    CLI::Option* Add(const std::string& name, std::string& target, const std::string& value, const std::string& description)
    {
        return m_app.add_option(name, target, description)->type_name(value);
    }

    void AddData()
    {
        Add("--file", m_options.file, "PATH", "the data file (default: tolvane.txt in the current folder)")->check(NonEmpty());
        Add("--data-set", m_dataSet, "D", "0, ＴＶ or TV (columns 1 and 2); 1, 服装 or fashion (columns 3 and 4)")
            ->check(Requiring("0, ＴＶ or TV, or 1, 服装 or fashion", [](const std::string& text) { return ParseDataSet(text).has_value(); }));
    }

    void AddFormat()
    {
        Add("--format", m_format, "text|csv|json", "text (the default), csv with a header line, or one json document")->check(OneOf({ "text", "csv", "json" }));
    }

    void AddSeed(const std::string& value)
    {
        Add("--seed", m_seed, value, "the generator's seed, 0 … 4294967295 (default: from the clock)")
            ->check(Requiring("a whole number 0 … 4294967295", [](const std::string& text) { return ParseSeed(text).has_value(); }));
    }

    void AddForce() { m_app.add_flag("--force", m_options.force, "replace any existing file"); }

    // The default is stored here as well as described, because it differs between commands:
    // generate takes random and scan quantile. Parse overwrites it only when --crowd was given.
    void AddCrowd(const char* byDefault)
    {
        Add("--crowd", m_crowd, "quantile|random", std::string("the expected crowd or a random one (default ") + byDefault + ")")
            ->check(OneOf({ "quantile", "random" }));
        m_options.crowd = std::string(byDefault) == "random" ? Crowd::Random : Crowd::Quantile;
    }

    void AddVerbose() { m_app.add_flag("--verbose", m_options.verbose, "tell the seeds on standard error"); }

    // Both options are declared together since they exclude each other. Parse refuses the pair.
    void AddSteps()
    {
        Add("--steps", m_steps, "N", "steps a run takes (1 … " + std::to_string(MaxSteps) + ", default 50)")->check(WholeNumber<int>(1, MaxSteps));
        m_app.add_flag("--until-settled", m_options.untilSettled, "run until the run stands on its cycle, instead of the steps");
    }

    void AddRuns(const std::string& description, int low)
    {
        Add("--runs", m_runs, "K", description)->check(WholeNumber<int>(low, MaxRuns));
    }

    static CLI::Validator PngName()
    {
        return Requiring("a name ending in .png, or - for standard output", [](const std::string& text) {
            if (text == "-")
                return true;
            // Compares the last four characters in lower case, so "A.PNG" passes. A text shorter
            // than four is compared as a whole and fails, where substr with a wrapped position
            // would throw.
            std::string lower = text.size() >= 4 ? text.substr(text.size() - 4) : text;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return lower == ".png";
        });
    }

    void AddDistribution(const std::string& name, std::string& target, bool exit, const std::string& description)
    {
        Add(name, target, "DIST", description)->check(DistributionText(exit));
    }

    // An empty text leaves the default in place. The exit flag must be the one the option was
    // checked with, or a text such as "never" would pass the check and have no value here.
    static void SetDistribution(const std::string& text, Distribution& distribution, bool exit)
    {
        if (!text.empty())
            distribution = *ParseDistribution(text, exit);
    }

    // A path; "--out --members 5" forgot the name, so a name that begins
    // with "--" is refused (a file of that name is written as ./--name).
    static CLI::Validator NonEmpty()
    {
        return Requiring("a path (./NAME for one that begins with --)", [](const std::string& text) { return !text.empty() && !text.starts_with("--"); });
    }

    // The filter accepts everything. CLI11 lists options in the order they were added, which makes
    // the order of the Add calls the order of the synopsis and the help.
    std::vector<const CLI::Option*> Options() const
    {
        return m_app.get_options([](const CLI::Option*) { return true; });
    }

    // An option as the user would type it: the name alone for a flag, the name and its placeholder
    // otherwise.
    static std::string Shown(const CLI::Option& option)
    {
        const std::string name = option.get_name();
        const std::string value = option.get_type_name();
        return value.empty() ? name : name + " " + value;
    }

    // Holds references to the strings below and to m_options, so this object has to stay where it
    // was built.
    CLI::App m_app;
    Command m_command;
    // Spelled out in full because the member function Options, declared above, hides the type's
    // name inside the class.
    tolvane::cli::Options& m_options;
    // The texts as given, empty when the option was not. For most of these a validator has run
    // before Parse converts them, while --members, --vary and --shard of a scan are judged in
    // FinishScan.
    std::string m_dataSet, m_format, m_seed, m_out, m_runs, m_scale, m_members, m_start, m_steps;
    std::string m_crowd, m_scanMembers, m_vary, m_repeats, m_plot, m_shard, m_threads;
    // In the order entry 0, exit 0, entry 1, exit 1, copied by position into the plan's
    // distributions.
    std::array<std::string, 4> m_scanDistributions;
    bool m_noHeader = false;
    std::string m_entry0, m_exit0, m_entry1, m_exit1;
};

// Declaring the options writes defaults into an Options, so a scratch one takes them. The command
// must have a row in the table.
std::string Synopsis(Command command)
{
    Options scratch;
    return CommandLine(command, scratch).Synopsis();
}

}

// The names TV and fashion are taken in any case, so "Tv" is 0. The other spellings must match
// exactly, and "00" is no data set.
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

// A level from 0 up to but not including 100, fractions allowed: "99.5" passes and "100" does not.
std::optional<double> ParseStart(const std::string& text)
{
    // Keeps out signs, exponents and words such as "nan" or "inf", which from_chars would read as
    // numbers.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must have been used up: reading "1.2.3" stops after 1.2 and is refused.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value < 100))
        return std::nullopt;
    return value;
}

// The full range of 32 bits, both ends included. Zero is a seed like any other.
std::optional<std::uint32_t> ParseSeed(const std::string& text)
{
    return ParseWhole<std::uint32_t>(text, 0, UINT32_MAX);
}

// Help and Version have no row and get the general line. The test also guards Synopsis, which
// cannot be called for them.
std::string UsageLine(Command command)
{
    if (Find(command))
        return "usage: tolvane-cli " + Synopsis(command);
    return "usage: tolvane-cli curve|sim|equilibria|sweep|render|generate|check [OPTIONS] (tolvane-cli --help for more)";
}

// With a row in the table this is the command's own help, otherwise the general one with a
// synopsis for each row.
std::string HelpText(Command command)
{
    if (const auto* info = Find(command)) {
        Options scratch;
        const CommandLine line(command, scratch);
        return UsageLine(command) + "\n\n" + info->description + "\n\n" + line.OptionHelp() + "\nExample:\n  " + info->example + "\n";
    }
    std::string text;
    for (const auto& info : Commands())
        text += (text.empty() ? "Usage: " : "  or:  ") + std::string("tolvane-cli ") + Synopsis(info.command) + "\n";
    text += "\nThe threshold model of collective participation, from the command line.\n\n"
            "  tolvane-cli COMMAND --help   what a command does, with an example\n"
            "  tolvane-cli --version        the version\n\n"
            "Exit status: 0 done, 1 the data or a file could not be used (the message says why),\n"
            "2 a mistake in the command line.\n";
    return text;
}

// The result is complete only when this returns: a mistake found halfway throws, and the partly
// filled Options is dropped with it.
Options ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    if (arguments.empty())
        throw UsageError("no command given", Command::Help);

    const std::string& first = arguments[0];
    if (first == "--help" || first == "-h" || first == "help") {
        options.command = Command::Help;
        // "help sim" and "sim --help" end in the same state, the command Help with sim as its
        // topic. Without a second word the topic keeps its default.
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

    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // Looked for before anything is parsed, so help is given even when the other options are wrong
    // or a required one is absent: "render --help" works without --out.
    if (std::any_of(rest.begin(), rest.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        options.helpTopic = options.command;
        options.command = Command::Help;
        return options;
    }
    // Works on the options declared above through a reference, so parsing fills them in place.
    CommandLine line(*command, options);
    try {
        line.Parse(rest);
    } catch (const CLI::ParseError& error) {
        // Keeps CLI11's exception types from reaching the caller and adds which command the
        // mistake belongs to. The checks of FinishScan and CheckScanPlan arrive here too, since
        // their ValidationError is a ParseError.
        throw UsageError(error.what(), *command);
    }
    return options;
}

}
