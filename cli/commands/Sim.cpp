// tolvane-cli sim: runs from a random or a given start, written level by
// level as they are made.

#include "commands/Commands.h"

#include "DataOptions.h"
#include "Output.h"
#include "Seeds.h"
#include "Steps.h"

#include "model/Analysis.h"
#include "model/Scan.h"
#include "model/Simulation.h"

#include <functional>

namespace tolvane::cli::commands {

namespace {

// How runs are laid out: one run as STEP, LEVEL (as ever); several with
// their number and seed in front.
enum class RunLayout { Single,
    Several };

// Writes runs as they are made, level by level, to `write`: memory holds
// no run, whatever the number of runs and steps. The seeds are meta.seeds (one
// a run), or the run's start is given. `csvMeta`: a leading "# seed=…"
// comment line in CSV.
class RunWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    RunWriter(RunLayout layout, Format format, const RunMeta& meta, bool csvMeta, std::optional<double> start, Sink write);
    // A run level by level: BeginRun, then Level for each, then EndRun.
    void BeginRun(std::optional<std::uint32_t> seed, double start);
    void Level(double level);
    // `cycle`: the levels of the cycle the run ends on, which JSON tells.
    void EndRun(const std::vector<int>& cycle);
    void Finish();

private:
    void Flush(bool always);

    RunLayout m_layout;
    Format m_format;
    Sink m_write;
    std::string m_text;
    std::string m_front;  // what a row of the current run begins with
    // BeginRun raises it before use, so the first run is 1. The JSON comma between runs and the
    // run column both depend on it.
    int m_number = 0;
    // Step of the next level in the current run; at 0 it also tells Level that no comma is due
    // yet.
    std::size_t m_step = 0;
};

RunWriter::RunWriter(RunLayout layout, Format format, const RunMeta& meta, bool csvMeta, std::optional<double> start, Sink write)
    : m_layout(layout)
    , m_format(format)
    , m_write(std::move(write))
{
    // The object stays open here. For two runs the pieces join up as {"meta":…,"runs":[ from here,
    // {"seed":5,"trajectory":[…]} and ,{"seed":9,"trajectory":[…]} from the runs, and ]} from
    // Finish.
    if (format == Format::Json) {
        // {"meta":…,"seed":…,"trajectory":[…]} for one run, {"meta":…,"runs":[{…},…]} for several.
        m_text = "{\"meta\":";
        m_text += JsonDump(MetaJson(meta));
        m_text += layout == RunLayout::Single ? "," : ",\"runs\":[";
        return;
    }
    if (format == Format::Csv && csvMeta) {
        // SimCommand leaves the seeds empty exactly when a start was given, so no seeds means that
        // the start is what identifies the run.
        if (meta.seeds.empty()) {
            m_text += "# start=";
            m_text += Decimal(start.value_or(0));
        } else {
            // Three runs give "# seeds=5,9,13", a single one "# seed=5".
            m_text += layout == RunLayout::Single ? "# seed=" : "# seeds=";
            for (std::size_t i = 0; i < meta.seeds.size(); ++i) {
                if (i > 0)
                    m_text += ',';
                m_text += std::to_string(meta.seeds[i]);
            }
        }
        m_text += '\n';
    }
    // These names must stay in the order in which BeginRun and Level put the fields of a row
    // together.
    m_text += TableStart(format, layout == RunLayout::Single ? "step,level" : "run,seed,step,level");
}

void RunWriter::BeginRun(std::optional<std::uint32_t> seed, double start)
{
    ++m_number;
    m_step = 0;
    if (m_format == Format::Json) {
        if (m_layout == RunLayout::Several)
            m_text += m_number > 1 ? ",{" : "{";
        // A run without a seed is told by its start level instead, so the JSON names one of the
        // two and not both.
        m_text += seed ? "\"seed\":" + std::to_string(*seed) : "\"start\":" + JsonDump(Number(start));
        m_text += ",\"trajectory\":[";
        return;
    }
    const char separator = FieldSeparator(m_format);
    // The columns that stay the same through a run are built once, not for each level. Run 2 with
    // seed 7 gives "2,7," in CSV, and Level appends the step and the level. A single run has no
    // such columns, so its front is empty.
    m_front = m_layout == RunLayout::Single ? std::string()
                                            : std::to_string(m_number) + separator + (seed ? std::to_string(*seed) : std::string()) + separator;
}

void RunWriter::Level(double level)
{
    if (m_format == Format::Json) {
        if (m_step > 0)
            m_text += ',';
        m_text += JsonDump(Number(level));
    } else {
        m_text += m_front + std::to_string(m_step) + FieldSeparator(m_format) + Decimal(level) + '\n';
    }
    ++m_step;
    // Checked after each level and not just between runs, so that one very long run also goes out
    // in pieces.
    Flush(false);
}

void RunWriter::EndRun(const std::vector<int>& cycle)
{
    if (m_format == Format::Json) {
        m_text += "],\"cycle\":[";
        for (std::size_t i = 0; i < cycle.size(); ++i)
            m_text += (i > 0 ? "," : "") + std::to_string(cycle[i]);
        m_text += m_layout == RunLayout::Several ? "]}" : "]";
    }
}

void RunWriter::Finish()
{
    // EndRun has already closed the last run; this closes the list of runs, if there is one, and
    // the outer object.
    if (m_format == Format::Json)
        m_text += m_layout == RunLayout::Several ? "]}\n" : "}\n";
    Flush(true);
}

void RunWriter::Flush(bool always)
{
    constexpr std::size_t Chunk = 1 << 16;
    // Text collects up to 65536 bytes before the sink is called, which spares a call for each
    // level. Finish passes true because the rest is usually shorter than that.
    if (always || m_text.size() >= Chunk) {
        m_write(m_text);
        m_text.clear();
    }
}

class SimCommand : public DataCommand {
public:
    explicit SimCommand(CommandLine& line)
    {
        AddDataOptions(line, m_data);
        AddSeed(line, m_seeds);
        AddFormat(line, m_format);
        // The check runs the same ParseStart as the code after parsing, so a text that gets past
        // it has a value there.
        line.Add("--start", m_startText, "L", "run from level L (0 ≤ L < 100) instead of a random start")
            ->check(Requiring("a level 0 ≤ L < 100", [](const std::string& text) { return ParseStart(text).has_value(); }));
        AddSteps(line, m_length);
        line.Add("--runs", m_runsText, "K", "runs (1 … " + std::to_string(MaxRuns) + ", default 1)")->check(WholeNumber<int>(1, MaxRuns));
        line.Flag("--meta", m_csvMeta, "a first CSV line \"# seed=N\"");
        AddVerbose(line, m_seeds);
        // Runs after the checks above, which is why the parsed values are dereferenced without a
        // test. It captures `this`, so the command must stay at its address until parsing is over.
        line.AfterParsing([this] {
            if (!m_startText.empty())
                m_start = *ParseStart(m_startText);
            if (!m_runsText.empty())
                m_runs = *ParseWhole<int>(m_runsText, 1, MaxRuns);
            // Without --runs m_runs is 1, so --start alone passes, and so does --start with --runs
            // 1.
            if (m_start && m_runs > 1)
                throw CLI::ValidationError("--start and --runs", "a given start makes every run the same; give one or the other");
        });
    }

    void Run() override
    {
        Loaded loaded = LoadCurve(m_data, m_format, m_length.untilSettled ? std::nullopt : std::optional<int>(m_length.steps));
        if (!m_start) {
            loaded.meta.seeds = RunSeeds(FirstSeed(m_seeds), m_runs);
            TellSeeds(m_seeds, loaded.meta.seeds);
        }
        // Level by level, written as it is made: memory holds no run.
        RunWriter writer(m_runs > 1 ? RunLayout::Several : RunLayout::Single, m_format, loaded.meta, m_csvMeta, m_start, Print);
        auto run = [&](std::optional<std::uint32_t> seed, double start) {
            writer.BeginRun(seed, start);
            ForEachRunLevel(loaded.curve, start, m_length, [&](double level) { writer.Level(level); });
            writer.EndRun(m_format == Format::Json ? Settle(loaded.curve, start).cycle : std::vector<int>());
        };
        if (m_start) {
            run(std::nullopt, *m_start);
        } else {
            for (std::uint32_t seed : loaded.meta.seeds)
                run(seed, StartLevel(seed));
        }
        writer.Finish();
    }

private:
    SeedOptions m_seeds;
    RunLength m_length;
    std::string m_startText, m_runsText;
    std::optional<double> m_start;
    int m_runs = 1;
    bool m_csvMeta = false;
};

}

const CommandInfo sim {
    "sim",
    "runs of 50 steps (or as many as asked) from a random or a given start",
    "One run of 50 steps from a random start: 51 lines STEP<TAB>LEVEL (CSV: step,level). N seeds\n"
    "the generator before its first advance; without it the clock does, as in the window, and\n"
    "--verbose tells the seed on standard error (JSON always carries it, CSV with --meta in a\n"
    "first line \"# seed=N\"). --start L runs from L instead of a random start; --until-settled\n"
    "runs until the run stands on its cycle. --runs K makes K runs, the first seeded N, the others\n"
    "from a well-mixed sequence derived from N: lines RUN<TAB>SEED<TAB>STEP<TAB>LEVEL.",
    "tolvane-cli sim --file examples/tolvane.txt --seed 42",
    Define<SimCommand>,
};

}
