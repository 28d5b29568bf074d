// tolvane-cli scan: many populations, one number of the plan varied over an
// exact grid, on every core, with shards and the bifurcation picture.

#include "commands/ScanCommand.h"

#include "Json.h"
#include "Output.h"
#include "PlanOptions.h"
#include "Progress.h"
#include "ScanChecks.h"
#include "NetworkOptions.h"
#include "graph/NetworkScan.h"
#include "ScanPicture.h"
#include "Seeds.h"

#include "graph/Realisation.h"
#include "model/Analysis.h"
#include "model/Scan.h"
#include "platform/core/FileOutput.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>
namespace tolvane::cli::commands {

namespace scanning {

namespace {

// The name --vary gives (NAME=…), for the checks of the options that may
// hold it; empty when it gives none that could be one.
std::string VariedName(const CommandLine& line)
{
    // Reads the name from the text of --vary rather than from a parsed grid, because the checks of
    // the other options call this before Finish parses it. From S=0:40:0.01 it takes S.
    const std::string text = line.Given("--vary");
    const std::string name = text.substr(0, std::min(text.find('='), text.size()));
    // With no '=' the name is as long as the whole text and is refused here, as are an empty name
    // and one that starts with a digit or holds a sign. The casts to unsigned char are needed
    // because isalpha and isalnum are undefined for negative char values.
    if (name.empty() || name.size() == text.size() || !std::isalpha(static_cast<unsigned char>(name[0]))
        || !std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
        return {};
    return name;
}

// Whether `text` holds the varied name in place of a number (checked at
// every value once the grid is known).
bool HoldsVaried(const std::string& text, const CommandLine& line)
{
    // Puts 1 in place of the name and sees whether the text changed. A name starts with a letter,
    // so putting in 1 cannot leave a text that held it as it was. The test for an empty name keeps
    // the substitution from running when --vary gives none.
    const std::string name = VariedName(line);
    return !name.empty() && SubstituteVariable(text, name, 1) != text;
}

}

// Passes a text such as count:K, a known kind followed by a name, and refuses count:5, whose
// number the regular parsers read. It does not compare the name with the one --vary gives, so true
// means only that the text has the right form.
bool NamesANumber(const std::string& text, std::initializer_list<std::string_view> kinds)
{
    const auto colon = text.find(':');
    // Refuses a text with nothing after the colon, which also makes the later look at name[0]
    // valid.
    if (colon == std::string::npos || colon + 1 >= text.size())
        return false;
    const std::string kind = text.substr(0, colon), name = text.substr(colon + 1);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        return false;
    return std::isalpha(static_cast<unsigned char>(name[0])) && std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The cast drops any fraction, so memberCount may be true only where the varied number stands for
// the members, as Run finds out with Mentions(Members).
Json ValueJson(double value, bool memberCount)
{
    if (memberCount)
        return static_cast<std::int64_t>(value);
    return value;
}

// RowWriter writes this head when it is given no other. The thread count is left out, as it does
// not change the results.
Json MetaJson(const ScanSetup& scan)
{
    // The plan holds its distributions in the order entry0, exit0, entry1, exit1, the same order
    // as the option names in the constructor. Changing one without the other would put figures
    // under the wrong names.
    Json distributions { { "entry0", scan.plan.distributions[0] }, { "exit0", scan.plan.distributions[1] }, { "entry1", scan.plan.distributions[2] },
        { "exit1", scan.plan.distributions[3] } };
    Json meta { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "vary", scan.plan.variable },
        { "from", scan.grid.from }, { "to", scan.grid.to }, { "step", scan.grid.step }, { "members", scan.plan.members },
        { "distributions", distributions }, { "data_set", scan.dataSet }, { "crowd", scan.crowd == Crowd::Random ? "random" : "quantile" },
        { "repeats", scan.repeats }, { "start", scan.start }, { "shard", std::to_string(scan.shardIndex) + "/" + std::to_string(scan.shardCount) } };
    // Only random crowds are drawn from the seed, so a quantile scan's head does not name one.
    if (scan.crowd == Crowd::Random)
        meta["seed"] = scan.seed;
    return meta;
}

// Turns counts into shares of `count`: with 12 crowds of which 3 ended at level 40, level 40 gets
// 3 / 12 = 0.25. Levels nobody ended at are left out, so the point holds only what is to be drawn,
// and a histogram of zeros never divides by the count.
ScanPlotRow DistributionPoint(double value, double q25, double median, double q75, const std::array<int, CurveLevels>& histogram, int count)
{
    ScanPlotRow point { value, q25, median, q75, {} };
    for (int level = 0; level < CurveLevels; ++level)
        if (histogram[static_cast<std::size_t>(level)] > 0)
            point.levels.emplace_back(level, static_cast<double>(histogram[static_cast<std::size_t>(level)]) / count);
    return point;
}

// Binds each option to a member, mostly as plain text, in which empty later means not given. The
// checks see one option at a time; what depends on several is left to Finish. The lambdas keep
// references to the command line and to this object, so both must stay where they are until
// parsing is over.
ScanCommand::ScanCommand(CommandLine& line)
{
    // Each option's own text is checked where it stands on the command
    // line; one that holds the varied name, at every value later.
    const CommandLine& given = line;
    // The whole text must equal the varied name, since a member count is one number and not a list
    // of them: with --vary M=10:200:10, M passes.
    line.Add("--members", m_members, "N", "members, a whole number or the varied name (default 100)")
        ->check(Requiring("a whole number 1 … " + std::to_string(MaxMembers) + " or the varied name", [&given](const std::string& text) {
            return text == VariedName(given) || ParseWhole<std::int64_t>(text, 1, MaxMembers).has_value();
        }));
    const char* names[] = { "--entry0", "--exit0", "--entry1", "--exit1" };
    const char* meanings[] = { "entry of data set 0 (default normal:40,15)", "exit of data set 0 (default never)",
        "entry of data set 1 (default normal:25,10)", "exit of data set 1 (default normal:60,15)" };
    // Places 0 and 1 belong to data set 0, or to the nodes of a graph, and 2 and 3 to data set 1.
    // Odd places are exits.
    for (std::size_t i = 0; i < m_distributions.size(); ++i) {
        const bool exit = i % 2 == 1;
        // A count of neighbours only for the nodes of a scan over graphs.
        const bool nodes = i < 2;
        // Three kinds of text pass: one that holds the varied name, a distribution in plain
        // numbers, and for the first two options a count of neighbours. The count passes even
        // without a graph, as this check cannot tell; Finish refuses it there.
        line.Add(names[i], m_distributions[i], "DIST", meanings[i])
            ->check(Requiring(DistributionWords(exit) + " (SD not negative, LOW not above HIGH)",
                [&given, exit, nodes](const std::string& text) {
                    return HoldsVaried(text, given) || ParseDistribution(text, exit).has_value() || (nodes && graph::ParseCount(text).has_value());
                }));
    }
    // ParseVary is called here for its exception alone. Its result is dropped, and Finish and
    // FinishOverGraphs parse the text again.
    line.Add("--vary", m_vary, "NAME=FROM:TO:STEP", "the number that varies and its grid")
        ->required()
        ->check(Throwing([](const std::string& text) { ParseVary(text); }));
    // m_crowdGiven tells a quantile crowd that was asked for from the default, because a scan over
    // graphs takes random crowds unless --crowd was given.
    AddCrowd(line, m_scan.crowd, Crowd::Quantile, &m_crowdGiven);
    line.Add("--repeats", m_repeats, "R", "random crowds a value (1 … 1000000, default 1000)")->check(WholeNumber<int>(1, 1'000'000));
    AddSeed(line, m_seeds);
    line.Add("--data-set", m_dataSet, "D", "the data set the plan's columns are read for (default 0)")
        ->check(Requiring("0, ＴＶ or TV, or 1, 服装 or fashion", [](const std::string& text) { return ParseDataSet(text).has_value(); }));
    // Accepts the forms of both kinds of scan, a level and random:FRACTION. Finish then refuses
    // the fraction without a graph, and FinishOverGraphs refuses the level with one.
    line.Add("--start", m_start, "L", "the level runs start from (0 ≤ L < 100, default 0); with --graph, nodes taking part at step 0 only: random:FRACTION")
        ->check(Requiring("a level 0 ≤ L < 100, or random:FRACTION with --graph",
            [](const std::string& text) { return ParseStart(text).has_value() || graph::ParseChoice(text, true).has_value() || NamesANumber(text); }));
    AddFormat(line, m_format);
    line.Add("--plot", m_plot, "FILE.png", "the bifurcation picture: levels reached across the values")->check(PathName())->check(PngName(false));
    line.Flag("--force", m_force, "replace any existing file");
    // Runs Shard for its exception; the pair it returns is read again once all options are known.
    line.Add("--shard", m_shard, "K/N", "only the values whose index is K modulo N (0 ≤ K < N)")->check(Throwing([](const std::string& text) { Shard(text); }));
    line.Flag("--no-header", m_noHeader, "CSV without its header line, for joining shards");
    line.Add("--threads", m_threads, "T", "threads to run on (default: every core)")->check(WholeNumber<int>(1, 1024));
    // A family that holds the varied name cannot be parsed yet and passes unread. FinishOverGraphs
    // hands it to graph::CheckNetworkScan with its grid.
    line.Add("--graph", m_graph, "FAMILY", "scan over graphs of this family (er:N,Z …, the varied name may stand in it); --entry0 and --exit0 are then the nodes' thresholds, random crowds unless --crowd says")
        ->check(Throwing([&given](const std::string& text) {
            if (HoldsVaried(text, given))
                return;
            if (const graph::FamilyText family = graph::ParseFamily(text); !family.family)
                throw std::runtime_error(family.problem);
        }));
    line.Add("--graph-file", m_graphFile, "PATH", "scan over one graph read from a file (as cascade reads it), the varied name in --entry0, --exit0, --seeds or --start")
        ->check(PathName());
    line.Flag("--directed", m_directed, "with --graph-file: the file's edges are directed");
    AddGraphFormat(line, m_graphFormat);
    AddGraphCache(line, m_graphCache);
    line.Add("--entry-from", m_entryFrom, "NAME", "with --graph-file: every node's own entry threshold from the file's vertex property or attribute NAME, in place of --entry0");
    line.Add("--exit-from", m_exitFrom, "NAME", "with --graph-file: every node's own exit threshold from the file's property NAME, in place of --exit0");
    line.Add("--seeds", m_seedChoice, "CHOICE", "with --graph: nodes held taking part, random:FRACTION, count:K, top-degree:K or nodes:LIST of ids (names for a file; default count:1); the varied name may stand for the number")
        ->check(Requiring("random:FRACTION, count:K, top-degree:K or nodes:LIST", [](const std::string& text) { return graph::ParseChoice(text, false).has_value() || NamesANumber(text); }));
    // Borrows the parser of start levels, which has the same range, 0 up to but not including 100.
    line.Add("--global", m_global, "P", "with --graph: a run is a global cascade when the nodes that joined beyond the seeds and start nodes are at least P percent of the nodes that are not seeds (default 1)")
        ->check(Requiring("a percentage 0 ≤ P < 100", [](const std::string& text) {
            const auto value = ParseStart(text);
            return value.has_value();
        }));
    // The kinds are narrowed to partial; with the default ones random:A would pass as an update
    // rule.
    line.Add("--update", m_update, "RULE", "with --graph: sync (the default), async or partial:A (the varied name may stand for A)")
        ->check(Requiring("sync, async or partial:A with 0 < A ≤ 1", [](const std::string& text) { return ParseUpdate(text).has_value() || NamesANumber(text, { "partial" }); }));
    // An empty text means no fixed length, so --steps 0 stays a real choice, a run of no steps.
    // FinishOverGraphs refuses it together with --settle-limit.
    line.Add("--steps", m_steps, "N", "with --graph: each run goes N steps (default: until settled)")
        ->check(WholeNumber<int>(0, NetworkRunSetup::MaxSettleSteps));
    line.Add("--settle-limit", m_settleLimit, "N", "with --graph: each run goes until settled, at most N steps (default 100,000)")
        ->check(WholeNumber<int>(1, NetworkRunSetup::MaxSettleSteps));
    line.Flag("--cycles", m_cycles, "with --graph and --format json: each realisation's cycle, the levels its run ends on, in each row's \"cycles\"");
    line.Flag("--theory", m_theory, "with --graph er:N,Z, regular:N,K or config:N,…: the theory's columns beside the simulated ones (no --exit0 or --start)");
    AddVerbose(line, m_seeds);
    // Finish fills m_scan or m_network from the texts, and Run reads those, so it has to come
    // between parsing and running.
    line.AfterParsing([this] { Finish(); });
}

// Settles the seed, checks the picture's path, then lets the scan hand over blocks of rows, each
// written at once and, when plotting, also gathered for the picture drawn at the end. A scan over
// graphs has m_network set and takes its own path.
void ScanCommand::Run()
{
    if (m_network) {
        RunOverGraphs();
        return;
    }
    // The seed is put into a copy, so m_scan keeps what the options said.
    ScanSetup scan = m_scan;
    const std::uint32_t seed = FirstSeed(m_seeds);
    scan.seed = seed;
    if (scan.crowd == Crowd::Random)
        TellSeeds(m_seeds, { seed });
    // A member count is written as a whole number.
    const bool members = scan.plan.Mentions(ScanPlan::Part::Members);

    // What the picture needs: per value (or per column of the picture), the
    // levels reached and, for random crowds, their quartiles. Its file is
    // checked before the scan, not after hours of it.
    const bool plotting = !m_plot.empty();
    if (plotting)
        CheckOutput(m_plot, m_force ? Replace::Always : Replace::IfPng);
    const std::int64_t count = scan.grid.Count();
    // Counts the grid indices of this shard: K, K + N, K + 2N and so on below count. With 10
    // values and shard 1/4 that is (10 − 1 − 1) / 4 + 1 = 3, the indices 1, 5 and 9. A shard whose
    // K is not below count has none, which the condition keeps from coming out wrong.
    const std::int64_t values = count > scan.shardIndex ? (count - scan.shardIndex - 1) / scan.shardCount + 1 : 0;
    // The collector is told the first and last value of this shard, not of the grid: in the
    // example above indices 1 and 1 + 2 × 4 = 9. For a shard without values both fall back to
    // index 0, so the grid is not asked for an index past its end.
    ScanPlotCollector plot(scan.grid.Value(scan.shardIndex < count ? scan.shardIndex : 0),
        scan.grid.Value(values > 0 ? scan.shardIndex + (values - 1) * scan.shardCount : 0), values);
    {
        // The scans get the bar through std::ref, so they report to this object and not to a copy.
        // The enclosing block ends its life before the picture is drawn.
        ProgressBar progress;
        if (scan.crowd == Crowd::Quantile) {
            // The names here must stand in the order of the fields given to Row below, as nothing
            // ties the two together.
            RowWriter writer(m_format, m_header, scan, "value,final,cycle,steps");
            RunQuantileScan(
                scan, [&](std::vector<QuantileRow>& rows) {
                    for (const auto& row : rows) {
                        const Settling& settled = row.settling;
                        // Each row is given in both forms, and the writer uses the one its format
                        // needs.
                        writer.Row({ ScanValueText(row.value, members), std::to_string(settled.final), LevelList(settled.cycle), std::to_string(settled.steps) },
                            Json { { "value", ValueJson(row.value, members) }, { "final", settled.final }, { "cycle", settled.cycle }, { "steps", settled.steps } });
                        if (plotting) {
                            // One crowd has no quartiles, so they stay empty. Every level of the
                            // cycle gets the full weight 1: a crowd that swings between 20 and 60
                            // shows both as strongly as one that settles.
                            ScanPlotRow point { row.value, {}, {}, {}, {} };
                            for (int level : settled.cycle)
                                point.levels.emplace_back(level, 1.0);
                            plot.Add(std::move(point));
                        }
                    }
                    // Row only gathers text. Flushing once a block lets results appear while the
                    // scan runs and keeps the text from growing with the whole grid.
                    writer.Flush();
                },
                std::ref(progress));
            // Closes the JSON document, so it must come after the last row; for a table it only
            // flushes.
            writer.Finish();
        } else {
            // Nine columns, in the order of the fields below. The histogram has no column and goes
            // into the JSON alone.
            RowWriter writer(m_format, m_header, scan, "value,crowds,mean,min,q25,median,q75,max,share_above_half");
            RunRandomScan(
                scan, [&](std::vector<RandomRow>& rows) {
                    for (const auto& row : rows) {
                        Json json { { "value", ValueJson(row.value, members) }, { "crowds", row.crowds }, { "mean", row.mean }, { "min", row.min }, { "q25", row.q25 },
                            { "median", row.median }, { "q75", row.q75 }, { "max", row.max }, { "share_above_half", row.shareAboveHalf } };
                        if (m_format == Format::Json)
                            json["histogram"] = row.histogram;
                        writer.Row({ ScanValueText(row.value, members), std::to_string(row.crowds), Decimal(row.mean), std::to_string(row.min), Decimal(row.q25),
                                       Decimal(row.median), Decimal(row.q75), std::to_string(row.max), Decimal(row.shareAboveHalf) },
                            json);
                        if (plotting) {
                            // Dividing by the row's own number of crowds makes the shares of one
                            // value add up to 1 when each crowd is counted once.
                            plot.Add(DistributionPoint(row.value, row.q25, row.median, row.q75, row.histogram, row.crowds));
                        }
                    }
                    writer.Flush();
                },
                std::ref(progress));
            writer.Finish();
        }
    }
    // Drawn only after the whole scan, from what the collector gathered; m_force goes along
    // because the file is written here and not at the check above.
    if (plotting) {
        std::string title = scan.crowd == Crowd::Random ? "random crowds, " + std::to_string(scan.repeats) + " a value" : "quantile crowds";
        title += ", start " + Decimal(scan.start);
        RenderScanPlot(plot, scan.plan.variable, title, m_plot, m_force);
    }
}

// Turns 3/8 into { 3, 8 } and refuses 8/8, since the index counts from 0. It is static and public
// because reproduce reads its own --shard with it.
std::pair<int, int> ScanCommand::Shard(const std::string& text)
{
    const auto slash = text.find('/');
    // Without a slash both halves become nullopt, so the single test below covers a missing slash,
    // a number out of range and an index too high.
    const auto index = slash == std::string::npos ? std::nullopt : ParseWhole<int>(text.substr(0, slash), 0, 1'000'000);
    const auto count = slash == std::string::npos ? std::nullopt : ParseWhole<int>(text.substr(slash + 1), 1, 1'000'000);
    if (!index || !count || *index >= *count)
        throw CLI::ValidationError("--shard", "must be K/N with 0 ≤ K < N, not '" + text + "'");
    return { *index, *count };
}

// Checks the options against each other and fills m_scan. The scan over graphs leaves first, so
// everything after that may take it that neither --graph nor --graph-file was given. Throwing here
// stops the command before any work is done.
void ScanCommand::Finish()
{
    if (!m_graph.empty() || !m_graphFile.empty()) {
        FinishOverGraphs();
        return;
    }
    // Both graph names are empty here, so this is about the options that go with a graph, such as
    // --directed, standing alone.
    CheckGraphChoice(m_graph, m_graphFile, m_directed, m_graphFormat, m_graphCache);
    CheckThresholdsFrom(m_entryFrom, m_exitFrom, m_graphFile, m_distributions[0], m_distributions[1], "--entry0", "--exit0");
    // These are kept as text, so not empty means the option was given, whatever its value.
    for (const std::string* given : { &m_seedChoice, &m_global, &m_update, &m_steps, &m_settleLimit })
        if (!given->empty())
            throw CLI::ValidationError("--seeds", "--seeds, --global, --update, --steps and --settle-limit are for a scan over graphs (--graph)");
    if (m_theory)
        throw CLI::ValidationError("--theory", "the theory is for a scan over graphs (--graph)");
    if (m_cycles)
        throw CLI::ValidationError("--cycles", "gives the cycles of runs on graphs (--graph); a quantile crowd's rows say their cycle already");
    if (!m_start.empty() && !ParseStart(m_start))
        throw CLI::ValidationError("--start", "random:FRACTION is for a scan over graphs (--graph); a well-mixed scan starts from a level 0 ≤ L < 100");
    ScanSetup& scan = m_scan;
    // The optional may be read without a test, as the option's check let through only texts that
    // ParseDataSet accepts. The same holds for the other stars below.
    if (!m_dataSet.empty())
        scan.dataSet = *ParseDataSet(m_dataSet);
    // A quantile crowd is one crowd, so its repeats are fixed at 1; random crowds default to 1000.
    // The next test refuses --repeats for a quantile crowd instead of dropping it silently.
    scan.repeats = scan.crowd == Crowd::Random ? (m_repeats.empty() ? 1000 : *ParseWhole<int>(m_repeats, 1, 1'000'000)) : 1;
    if (scan.crowd == Crowd::Quantile && !m_repeats.empty())
        throw CLI::ValidationError("--repeats", "only random crowds repeat; a quantile crowd is one crowd");
    if (!m_start.empty())
        scan.start = *ParseStart(m_start);
    m_header = !m_noHeader;
    // hardware_concurrency may return 0 when the number of cores is unknown; the maximum with 1
    // then still leaves a thread to run on.
    scan.threads = m_threads.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threads, 1, 1024);
    if (!m_shard.empty())
        std::tie(scan.shardIndex, scan.shardCount) = Shard(m_shard);
    // Refuses the counts the constructor let through. Comparing rfind at place 0 tests the start
    // of the text only.
    for (std::size_t i = 0; i < 2; ++i)
        if (m_distributions[i].rfind("count:", 0) == 0)
            throw CLI::ValidationError(i == 0 ? "--entry0" : "--exit0", "count:K counts a node's neighbours taking part: give --graph or --graph-file");
    std::tie(scan.plan.variable, scan.grid) = ParseVary(m_vary);
    const std::string& name = scan.plan.variable;
    // An option not given leaves the plan's own default in place, here and for the distributions
    // below.
    if (!m_members.empty())
        scan.plan.members = m_members;
    for (std::size_t i = 0; i < m_distributions.size(); ++i)
        if (!m_distributions[i].empty())
            scan.plan.distributions[i] = m_distributions[i];
    // Must follow the copying of the members and distributions, since it searches the finished
    // plan. With --vary S=0:40:1 and no S in it, every value would run the same population.
    if (!scan.plan.Mentions())
        throw CLI::ValidationError("--vary", "'" + name + "' stands nowhere in the plan; write it in place of a number (--entry0 normal:25," + name + ")");
    // Comes last, because it needs the plan, the grid and the crowd filled in.
    CheckScanPlan(scan);
}

}

using scanning::ScanCommand;

// The help text repeats defaults and column names that the code sets elsewhere, such as the 1000
// repeats of Finish and the headers given to RowWriter, so a change there has to be made here as
// well.
const CommandInfo scan {
    "scan",
    "many populations, one number of the plan varied over a grid, and the bifurcation picture",
    "Runs many populations: one number of the plan varies over a grid (--vary NAME=FROM:TO:STEP,\n"
    "NAME written in its place: --entry0 normal:25,S or --members M), each value FROM + i × STEP,\n"
    "exact: FROM, TO and STEP are decimals of at most 9 places (at most about 16 digits in all).\n"
    "For each value and crowd, the run from --start (default 0, nobody taking part) goes on until\n"
    "it stands on its cycle. Quantile crowds (the default, one expected crowd a value): lines\n"
    "VALUE FINAL CYCLE STEPS, FINAL the lowest level of the cycle. Random crowds (--repeats R a\n"
    "value, default 1000): VALUE CROWDS MEAN MIN Q25 MEDIAN Q75 MAX SHARE_ABOVE_HALF of the FINALs;\n"
    "JSON adds the 101 counts of crowds by FINAL. Over graphs (--graph; --repeats R networks a\n"
    "value, default 1000): VALUE NETWORKS MEAN MIN Q25 MEDIAN Q75 MAX SHARE_ABOVE_HALF SHARE_GLOBAL\n"
    "of the final levels (percent of the nodes), SHARE_GLOBAL the share of global cascades (see\n"
    "--global); with --theory also THEORY_POSSIBLE (1 or 0) THEORY_CONDITION THEORY_FINAL. A value\n"
    "is written as a decimal (0.0005, never 5e-04). Entries below 0 count as 0, above 100 as 100:\n"
    "such a member takes part only when everyone does, which a run from below never reaches, so\n"
    "never joins (as in generate's files). --shard K/N computes the values\n"
    "whose index is K modulo N; shards' outputs, concatenated (--no-header) and sorted, equal the\n"
    "whole scan. The same seed gives the same output on any number of threads. --plot keeps at\n"
    "most 1412 columns of the picture, gathering the values of a column when there are more.",
    "tolvane-cli scan --members 100 --entry0 normal:25,S --vary S=0:40:0.01 --plot sigma.png",
    Define<ScanCommand>,
};

}
