// tolvane-cli scan: many populations, one number of the plan varied over an
// exact grid, on every core, with shards and the bifurcation picture.

#include "commands/Commands.h"

#include "Json.h"
#include "Output.h"
#include "PlanOptions.h"
#include "Progress.h"
#include "ScanChecks.h"
#include "ScanPicture.h"
#include "Seeds.h"

#include "model/Analysis.h"
#include "model/Scan.h"
#include "platform/core/FileOutput.h"

#include <thread>

namespace tolvane::cli::commands {

namespace {

// A value in JSON: a member count as a whole number.
Json ValueJson(double value, bool memberCount)
{
    if (memberCount)
        return static_cast<std::int64_t>(value);
    return value;
}

Json MetaJson(const ScanSetup& scan)
{
    Json distributions { { "entry0", scan.plan.distributions[0] }, { "exit0", scan.plan.distributions[1] }, { "entry1", scan.plan.distributions[2] },
        { "exit1", scan.plan.distributions[3] } };
    Json meta { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "vary", scan.plan.variable },
        { "from", scan.grid.from }, { "to", scan.grid.to }, { "step", scan.grid.step }, { "members", scan.plan.members },
        { "distributions", distributions }, { "data_set", scan.dataSet }, { "crowd", scan.crowd == Crowd::Random ? "random" : "quantile" },
        { "repeats", scan.repeats }, { "start", scan.start }, { "shard", std::to_string(scan.shardIndex) + "/" + std::to_string(scan.shardCount) } };
    if (scan.crowd == Crowd::Random)
        meta["seed"] = scan.seed;
    return meta;
}

// Writes rows as they come: a table, or one JSON document whose rows are
// separated by commas across blocks.
class RowWriter {
public:
    RowWriter(Format format, bool header, const ScanSetup& scan, const char* csvHeader)
        : m_format(format)
    {
        if (m_format == Format::Json)
            Print("{\"meta\":" + JsonDump(MetaJson(scan)) + ",\"rows\":[");
        else if (m_format == Format::Csv && header)
            Print(std::string(csvHeader) + "\n");
    }

    void Row(const std::vector<std::string>& fields, const Json& json)
    {
        if (m_format == Format::Json) {
            if (!m_first)
                m_text += ',';
            m_text += JsonDump(json);
        } else {
            const char separator = m_format == Format::Csv ? ',' : '\t';
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    m_text += separator;
                m_text += fields[i];
            }
            m_text += '\n';
        }
        m_first = false;
    }

    void Flush()
    {
        Print(m_text);
        m_text.clear();
    }

    void Finish()
    {
        Flush();
        if (m_format == Format::Json)
            Print("]}\n");
    }

private:
    Format m_format;
    std::string m_text;
    bool m_first = true;
};



class ScanCommand : public Command {
public:
    explicit ScanCommand(CommandLine& line)
    {
        line.Add("--members", m_members, "N", "members, a whole number or the varied name (default 100)");
        const char* names[] = { "--entry0", "--exit0", "--entry1", "--exit1" };
        const char* meanings[] = { "entry of data set 0 (default normal:40,15)", "exit of data set 0 (default never)",
            "entry of data set 1 (default normal:25,10)", "exit of data set 1 (default normal:60,15)" };
        for (std::size_t i = 0; i < m_distributions.size(); ++i)
            line.Add(names[i], m_distributions[i], "DIST", meanings[i]);
        line.Add("--vary", m_vary, "NAME=FROM:TO:STEP", "the number that varies and its grid")->required();
        AddCrowd(line, m_scan.crowd, Crowd::Quantile);
        line.Add("--repeats", m_repeats, "R", "random crowds a value (1 … 1000000, default 1000)")->check(WholeNumber<int>(1, 1'000'000));
        AddSeed(line, m_seeds);
        line.Add("--data-set", m_dataSet, "D", "the data set the plan's columns are read for (default 0)")
            ->check(Requiring("0, ＴＶ or TV, or 1, 服装 or fashion", [](const std::string& text) { return ParseDataSet(text).has_value(); }));
        line.Add("--start", m_start, "L", "the level runs start from (0 ≤ L < 100, default 0)")
            ->check(Requiring("a level 0 ≤ L < 100", [](const std::string& text) { return ParseStart(text).has_value(); }));
        AddFormat(line, m_format);
        line.Add("--plot", m_plot, "FILE.png", "the bifurcation picture: levels reached across the values")->check(PathName())->check(PngName());
        line.Flag("--force", m_force, "replace any existing file");
        line.Add("--shard", m_shard, "K/N", "only the values whose index is K modulo N (0 ≤ K < N)");
        line.Flag("--no-header", m_noHeader, "CSV without its header line, for joining shards");
        line.Add("--threads", m_threads, "T", "threads to run on (default: every core)")->check(WholeNumber<int>(1, 1024));
        AddVerbose(line, m_seeds);
        line.AfterParsing([this] { Finish(); });
    }

    void Run() override
    {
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
        const std::int64_t values = count > scan.shardIndex ? (count - scan.shardIndex - 1) / scan.shardCount + 1 : 0;
        ScanPlotCollector plot(scan.grid.Value(scan.shardIndex < count ? scan.shardIndex : 0),
            scan.grid.Value(values > 0 ? scan.shardIndex + (values - 1) * scan.shardCount : 0), values);
        {
            ProgressBar progress;
            if (scan.crowd == Crowd::Quantile) {
                RowWriter writer(m_format, m_header, scan, "value,final,cycle,steps");
                RunQuantileScan(scan, [&](std::vector<QuantileRow>& rows) {
                    for (const auto& row : rows) {
                        const Settling& settled = row.settling;
                        writer.Row({ ScanValueText(row.value, members), std::to_string(settled.final), LevelList(settled.cycle), std::to_string(settled.steps) },
                            Json { { "value", ValueJson(row.value, members) }, { "final", settled.final }, { "cycle", settled.cycle }, { "steps", settled.steps } });
                        if (plotting) {
                            ScanPlotRow point { row.value, {}, {}, {}, {} };
                            for (int level : settled.cycle)
                                point.levels.emplace_back(level, 1.0);
                            plot.Add(std::move(point));
                        }
                    }
                    writer.Flush();
                }, std::ref(progress));
                writer.Finish();
            } else {
                RowWriter writer(m_format, m_header, scan, "value,crowds,mean,min,q25,median,q75,max,share_above_half");
                RunRandomScan(scan, [&](std::vector<RandomRow>& rows) {
                    for (const auto& row : rows) {
                        Json json { { "value", ValueJson(row.value, members) }, { "crowds", row.crowds }, { "mean", row.mean }, { "min", row.min }, { "q25", row.q25 },
                            { "median", row.median }, { "q75", row.q75 }, { "max", row.max }, { "share_above_half", row.shareAboveHalf } };
                        if (m_format == Format::Json)
                            json["histogram"] = row.histogram;
                        writer.Row({ ScanValueText(row.value, members), std::to_string(row.crowds), Decimal(row.mean), std::to_string(row.min), Decimal(row.q25),
                                       Decimal(row.median), Decimal(row.q75), std::to_string(row.max), Decimal(row.shareAboveHalf) },
                            json);
                        if (plotting) {
                            ScanPlotRow point { row.value, row.q25, row.median, row.q75, {} };
                            for (int level = 0; level < CurveLevels; ++level)
                                if (row.histogram[static_cast<std::size_t>(level)] > 0)
                                    point.levels.emplace_back(level, static_cast<double>(row.histogram[static_cast<std::size_t>(level)]) / row.crowds);
                            plot.Add(std::move(point));
                        }
                    }
                    writer.Flush();
                }, std::ref(progress));
                writer.Finish();
            }
        }
        if (plotting) {
            std::string title = scan.crowd == Crowd::Random ? "random crowds, " + std::to_string(scan.repeats) + " a value" : "quantile crowds";
            title += ", start " + Decimal(scan.start);
            RenderScanPlot(plot, scan.plan.variable, title, m_plot, m_force);
        }
    }

private:
    // The options that hang together, checked together.
    void Finish()
    {
        ScanSetup& scan = m_scan;
        if (!m_dataSet.empty())
            scan.dataSet = *ParseDataSet(m_dataSet);
        scan.repeats = scan.crowd == Crowd::Random ? (m_repeats.empty() ? 1000 : *ParseWhole<int>(m_repeats, 1, 1'000'000)) : 1;
        if (scan.crowd == Crowd::Quantile && !m_repeats.empty())
            throw CLI::ValidationError("--repeats", "only random crowds repeat; a quantile crowd is one crowd");
        if (!m_start.empty())
            scan.start = *ParseStart(m_start);
        if (m_plot == "-")
            throw CLI::ValidationError("--plot", "the rows go to standard output; give the picture a file name (FILE.png)");
        m_header = !m_noHeader;
        scan.threads = m_threads.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threads, 1, 1024);
        if (!m_shard.empty()) {
            const auto slash = m_shard.find('/');
            const auto index = slash == std::string::npos ? std::nullopt : ParseWhole<int>(m_shard.substr(0, slash), 0, 1'000'000);
            const auto count = slash == std::string::npos ? std::nullopt : ParseWhole<int>(m_shard.substr(slash + 1), 1, 1'000'000);
            if (!index || !count || *index >= *count)
                throw CLI::ValidationError("--shard", "must be K/N with 0 ≤ K < N, not '" + m_shard + "'");
            scan.shardIndex = *index;
            scan.shardCount = *count;
        }
        std::tie(scan.plan.variable, scan.grid) = ParseVary(m_vary);
        const std::string& name = scan.plan.variable;
        if (!m_members.empty())
            scan.plan.members = m_members;
        for (std::size_t i = 0; i < m_distributions.size(); ++i)
            if (!m_distributions[i].empty())
                scan.plan.distributions[i] = m_distributions[i];
        if (!scan.plan.Mentions())
            throw CLI::ValidationError("--vary", "'" + name + "' stands nowhere in the plan; write it in place of a number (--entry0 normal:25," + name + ")");
        CheckScanPlan(scan);
    }

    ScanSetup m_scan;
    SeedOptions m_seeds;
    Format m_format = Format::Text;
    std::string m_members, m_vary, m_repeats, m_dataSet, m_start, m_plot, m_shard, m_threads;
    std::array<std::string, 4> m_distributions;
    bool m_force = false;
    bool m_noHeader = false;
    bool m_header = true;
};

}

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
    "JSON adds the 101 counts of crowds by FINAL. Entries below 0 count as 0, above 100 as 100:\n"
    "such a member takes part only when everyone does, which a run from below never reaches, so\n"
    "never joins (as in generate's files). --shard K/N computes the values\n"
    "whose index is K modulo N; shards' outputs, concatenated (--no-header) and sorted, equal the\n"
    "whole scan. The same seed gives the same output on any number of threads. --plot keeps at\n"
    "most 1412 columns of the picture, gathering the values of a column when there are more.",
    "tolvane-cli scan --members 100 --entry0 normal:25,S --vary S=0:40:0.01 --plot sigma.png",
    Define<ScanCommand>,
};

}
