/*
 * Runs one shard of a scan, sends its rows to standard output block by block and, if asked, draws
 * a picture of them at the end. RunScanCommand settles the seed and gives the scan a callback that
 * receives blocks of finished rows. The callback turns each row into text fields and JSON for a
 * RowWriter, and into a ScanPlotRow for the collector when there is a plot. The writer is flushed
 * after each block and finished after the last one. Progress goes to standard error and so stays
 * out of the rows.
 */
#include "ScanCommand.h"

#include "Output.h"

#include "platform/core/FileOutput.h"
#include "Render.h"

#include "model/Analysis.h"

#include "platform/core/Clock.h"
#include "platform/core/NumberText.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>

#include <unistd.h>

namespace tolvane::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string Decimal(double value)
{
    return ShortestDecimal(value);
}

// A value in JSON: a member count as a whole number.
Json ValueJson(const ScanSetup& scan, double value)
{
    // The varied value is held as a double whatever it stands for; without the cast a member count
    // would enter the JSON as a floating-point number.
    if (scan.plan.Mentions(ScanPlan::Part::Members))
        return static_cast<std::int64_t>(value);
    return value;
}

// A bar on standard error, only on a terminal and only once the scan has
// taken a second.
class ProgressBar {
public:
    ProgressBar()
        : m_shown(::isatty(STDERR_FILENO) == 1)
        , m_begin(std::chrono::steady_clock::now())
    {
    }

    ~ProgressBar()
    {
        // Nothing is erased unless a bar was drawn, so a redirected standard error gets no escape
        // codes.
        if (m_drawn)
            std::fputs("\r\x1b[K", stderr);
    }

    void operator()(std::int64_t done, std::int64_t total)
    {
        // A shard without values has a total of 0, which must not reach the divisions below.
        if (!m_shown || total == 0 || std::chrono::steady_clock::now() - m_begin < std::chrono::seconds(1))
            return;
        constexpr int Width = 30;
        // Whole-number division rounds down, so the bar is full only when `done` reaches `total`:
        // 999 of 1000 shows 29 marks and 99%.
        const int filled = static_cast<int>(Width * done / total);
        std::fprintf(stderr, "\rscan [%s%s] %3d%% %lld/%lld values", std::string(static_cast<std::size_t>(filled), '#').c_str(),
            std::string(static_cast<std::size_t>(Width - filled), '.').c_str(), static_cast<int>(100 * done / total), static_cast<long long>(done),
            static_cast<long long>(total));
        std::fflush(stderr);
        m_drawn = true;
    }

private:
    bool m_shown;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_begin;
};

Json MetaJson(const ScanSetup& scan)
{
    // The four distributions are told apart by position alone: entry and exit of 0, then entry and
    // exit of 1.
    Json distributions { { "entry0", scan.plan.distributions[0] }, { "exit0", scan.plan.distributions[1] }, { "entry1", scan.plan.distributions[2] },
        { "exit1", scan.plan.distributions[3] } };
    Json meta { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "vary", scan.plan.variable },
        { "from", scan.grid.from }, { "to", scan.grid.to }, { "step", scan.grid.step }, { "members", scan.plan.members },
        { "distributions", distributions }, { "data_set", scan.dataSet }, { "crowd", scan.crowd == Crowd::Random ? "random" : "quantile" },
        { "repeats", scan.repeats }, { "start", scan.start }, { "shard", std::to_string(scan.shardIndex) + "/" + std::to_string(scan.shardCount) } };
    // A quantile scan's meta has no seed, just as the verbose line leaves it out.
    if (scan.crowd == Crowd::Random)
        meta["seed"] = scan.seed;
    return meta;
}

// Writes rows as they come: a table, or one JSON document whose rows are
// separated by commas across blocks.
class RowWriter {
public:
    RowWriter(const Options& options, const char* csvHeader)
        : m_format(options.format)
    {
        // The opening is written on construction, so a writer must be made before the first rows
        // arrive, and once for each output. `header` matters to CSV alone; the text format has no
        // header line.
        if (m_format == Format::Json)
            WriteStandardOutput("{\"meta\":" + JsonDump(MetaJson(options.scan)) + ",\"rows\":[");
        else if (m_format == Format::Csv && options.header)
            WriteStandardOutput(std::string(csvHeader) + "\n");
    }

    void Row(const std::vector<std::string>& fields, const Json& json)
    {
        if (m_format == Format::Json) {
            // The comma goes before each row but the first. Flush leaves m_first as it is, so rows
            // 1 and 2 in one block and 3 in the next come out as 1,2 and then ,3.
            if (!m_first)
                m_text += ',';
            m_text += JsonDump(json);
        } else {
            const char separator = m_format == Format::Csv ? ',' : '\t';
            // Fields are joined without quoting, so none may hold the separator or a line break.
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
        WriteStandardOutput(m_text);
        m_text.clear();
    }

    void Finish()
    {
        // Rows still held must go out before the array is closed. A JSON document is complete only
        // after this call, which belongs after the last row.
        Flush();
        if (m_format == Format::Json)
            WriteStandardOutput("]}\n");
    }

private:
    Format m_format;
    std::string m_text;
    bool m_first = true;
};

}

void RunScanCommand(const Options& options)
{
    ScanSetup scan = options.scan;
    scan.seed = options.seed ? *options.seed : ClockSeed();
    if (options.verbose && scan.crowd == Crowd::Random)
        std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(scan.seed));
    // RowWriter takes its meta from the options' own scan, so the copy carries the settled seed.
    // The seed in the output is then the one the scan runs on, even when it came from the clock.
    Options withSeed = options;
    withSeed.scan = scan;

    // What the picture needs: per value (or per column of the picture), the
    // levels reached and, for random crowds, their quartiles. Its file is
    // checked before the scan, not after hours of it.
    const bool plotting = !options.plot.empty();
    if (plotting)
        CheckOutput(options.plot, options.force ? Replace::Always : Replace::IfPng);
    const std::int64_t count = scan.grid.Count();
    // A shard takes every shardCount-th point from shardIndex on. With 10 points, shard index 1 of
    // 3 has (10 - 1 - 1) / 3 + 1 = 3 values, at points 1, 4 and 7; an index past the grid's end
    // has none.
    const std::int64_t values = count > scan.shardIndex ? (count - scan.shardIndex - 1) / scan.shardCount + 1 : 0;
    // The picture's range is that of this shard's own first and last value, points 1 and 7 in the
    // example above. A shard without values falls back to point 0 for both ends, so that no point
    // outside the grid is asked for.
    ScanPlotCollector plot(scan.grid.Value(scan.shardIndex < count ? scan.shardIndex : 0),
        scan.grid.Value(values > 0 ? scan.shardIndex + (values - 1) * scan.shardCount : 0), values);
    {
        // The bar lives in a block of its own so that its line is wiped before the picture is
        // drawn. It is passed by std::ref because a copy would set its own m_drawn, and this
        // object would not know that there is a line to wipe.
        ProgressBar progress;
        if (scan.crowd == Crowd::Quantile) {
            RowWriter writer(withSeed, "value,final,cycle,steps");
            RunQuantileScan(scan, [&](std::vector<QuantileRow>& rows) {
                for (const auto& row : rows) {
                    const Settling& settled = row.settling;
                    // Fields match the CSV header above by position, so a new column has to be
                    // added to both at the same place.
                    writer.Row({ ScanValueText(scan, row.value), std::to_string(settled.final), LevelList(settled.cycle), std::to_string(settled.steps) },
                        Json { { "value", ValueJson(scan, row.value) }, { "final", settled.final }, { "cycle", settled.cycle }, { "steps", settled.steps } });
                    if (plotting) {
                        // There is one outcome for each value here, so each level of its cycle has
                        // the full share of 1 and there are no quartiles.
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
            RowWriter writer(withSeed, "value,crowds,mean,min,q25,median,q75,max,share_above_half");
            RunRandomScan(scan, [&](std::vector<RandomRow>& rows) {
                for (const auto& row : rows) {
                    Json json { { "value", ValueJson(scan, row.value) }, { "crowds", row.crowds }, { "mean", row.mean }, { "min", row.min }, { "q25", row.q25 },
                        { "median", row.median }, { "q75", row.q75 }, { "max", row.max }, { "share_above_half", row.shareAboveHalf } };
                    // The histogram has no column in the tables, so it is added for JSON alone.
                    if (options.format == Format::Json)
                        json["histogram"] = row.histogram;
                    writer.Row({ ScanValueText(scan, row.value), std::to_string(row.crowds), Decimal(row.mean), std::to_string(row.min), Decimal(row.q25),
                                   Decimal(row.median), Decimal(row.q75), std::to_string(row.max), Decimal(row.shareAboveHalf) },
                        json);
                    if (plotting) {
                        ScanPlotRow point { row.value, row.q25, row.median, row.q75, {} };
                        // Levels that no crowd reached are left out. For the others the count
                        // becomes a share, 250 of 1000 crowds giving 0.25; the cast keeps the
                        // division from being one of whole numbers.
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
        // A title reads like "random crowds, 1000 a value, start 33.5".
        std::string title = scan.crowd == Crowd::Random ? "random crowds, " + std::to_string(scan.repeats) + " a value" : "quantile crowds";
        title += ", start " + Decimal(scan.start);
        RenderScanPlot(plot, scan.plan.variable, title, options);
    }
}

}
