// tolvane-cli cascade: the threshold rule among neighbours on a graph, from
// a family or a file, run by run.

#include "commands/Commands.h"

#include "Format.h"
#include "NetworkOptions.h"
#include "Json.h"
#include "Output.h"
#include "PlanOptions.h"
#include "Progress.h"
#include "ScanPicture.h"
#include "Seeds.h"

#include "graph/NodeTable.h"
#include "graph/Realisation.h"
#include "model/Network.h"
#include "model/Scan.h"
#include "model/Simulation.h"

#include "platform/core/FileOutput.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <charconv>
#include <filesystem>
#include <numeric>
#include <thread>

namespace tolvane::cli::commands {

namespace {

// Runs the threshold rule on one or more graphs and prints each run's levels. The constructor
// registers the options and, after parsing, turns their texts into m_setup, m_runs and m_threads;
// Run checks the output files, computes the runs in batches on several threads, and prints and
// writes files from the calling thread alone.
class CascadeCommand : public Command {
public:
    // Numbers are taken as text so that an empty string can mean "not given". The checks on each
    // option look at one text at a time; conflicts between options wait for AfterParsing, when all
    // of them are known.
    explicit CascadeCommand(CommandLine& line)
    {
        m_network.Add(line, true, true);
        line.Add("--update", m_updateText, "RULE",
                "sync (every node at once, the default), async (one at a time in a random order) or partial:A (each node with probability A at once, the others kept)")
            ->check(Requiring("sync, async or partial:A with 0 < A ≤ 1", [](const std::string& text) { return ParseUpdate(text).has_value(); }));
        line.Add("--steps", m_stepsText, "N", "run N steps (default: until settled)")->check(WholeNumber<int>(0, NetworkRunSetup::MaxSettleSteps));
        line.Flag("--until-settled", m_untilSettled, "run until a fixed point or a cycle, at most 100,000 steps (the default)");
        line.Add("--settle-limit", m_limitText, "N", "run until settled, at most N steps (1 … 100,000, default 100,000)")
            ->check(WholeNumber<int>(1, NetworkRunSetup::MaxSettleSteps));
        line.Add("--runs", m_runsText, "K", "runs, each with its own graph, thresholds and seeds (1 … " + std::to_string(MaxRuns) + ", default 1)")
            ->check(WholeNumber<int>(1, MaxRuns));
        AddSeed(line, m_seeds);
        line.Add("--threads", m_threadsText, "T", "threads to run on (default: every core)")->check(WholeNumber<int>(1, 1024));
        AddFormat(line, m_format);
        line.Add("--nodes", m_nodesFile, "FILE", "write each node's name, entry and exit thresholds, final state and first step taking part (CSV) to FILE")->check(PathName());
        line.Add("--graph-out", m_graphOut, "FILE",
                "write the run's graph to FILE: GraphML with every node's name and thresholds for FILE.graphml, else an edge list (nodes without ties left out)")
            ->check(PathName());
        line.Add("--plot", m_plot, "FILE.png", "the picture: every run's level over its steps")->check(PathName())->check(PngName(false));
        line.Flag("--force", m_force, "replace an existing --nodes or --graph-out file, or any file at --plot (without: only a PNG picture)");
        AddVerbose(line, m_seeds);
        line.AfterParsing([this] {
            m_network.Check();
            // --until-settled serves only this conflict check and is not copied to m_setup:
            // leaving m_setup.steps unset already means running until settled.
            if (!m_stepsText.empty() && m_untilSettled)
                throw CLI::ValidationError("--steps", "give --steps or --until-settled, not both");
            if (!m_stepsText.empty() && !m_limitText.empty())
                throw CLI::ValidationError("--steps", "give --steps or --settle-limit, not both");
            // The option's own check used the same bounds, so ParseWhole has a value to give here.
            // If the bounds of one change, those of the other must follow.
            if (!m_stepsText.empty())
                m_setup.steps = *ParseWhole<int>(m_stepsText, 0, NetworkRunSetup::MaxSettleSteps);
            if (!m_limitText.empty())
                m_setup.settleLimit = *ParseWhole<int>(m_limitText, 1, NetworkRunSetup::MaxSettleSteps);
            // The check on --update has already parsed any text given, so value() finds a rule;
            // without the option the text is "sync".
            const UpdateRule update = ParseUpdate(m_updateText.empty() ? "sync" : m_updateText).value();
            m_setup.update = update.update;
            m_setup.share = update.share;
            if (!m_runsText.empty())
                m_runs = *ParseWhole<int>(m_runsText, 1, MaxRuns);
            // hardware_concurrency may return 0 when the number of cores is unknown, hence at
            // least one thread.
            m_threads = m_threadsText.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threadsText, 1, 1024);
            if (!m_nodesFile.empty() && m_runs > 1)
                throw CLI::ValidationError("--nodes", "writes the nodes of one run; give --runs 1");
            // The nodes are written before the picture, so with one path for both the picture
            // would have to replace the nodes.
            if (!m_nodesFile.empty() && !m_plot.empty() && SamePath(m_nodesFile, m_plot))
                throw CLI::ValidationError("--plot", "names the file --nodes writes too; give the picture and the nodes a file each");
            if (!m_graphOut.empty() && m_runs > 1)
                throw CLI::ValidationError("--graph-out", "writes the graph of one run; give --runs 1");
            for (const std::string* other : { &m_nodesFile, &m_plot })
                if (!m_graphOut.empty() && !other->empty() && SamePath(m_graphOut, *other))
                    throw CLI::ValidationError("--graph-out", "names a file another option writes too; give each its own");
        });
    }

    // Order matters here: the output files are checked first, so that a long computation does not
    // end in a refused write, then the graph is prepared, the seeds are fixed, and the batches
    // run. The picture comes last because it needs the levels of every run.
    void Run() override
    {
        // Each check uses the same Replace choice as the write it stands for; change one and the
        // other must change too, or a run could be refused only after its work is done.
        if (!m_nodesFile.empty())
            CheckOutput(m_nodesFile, m_force ? Replace::Always : Replace::Never);
        if (!m_plot.empty())
            CheckOutput(m_plot, m_force ? Replace::Always : Replace::IfPng);
        if (!m_graphOut.empty())
            CheckOutput(m_graphOut, m_force ? Replace::Always : Replace::Never);
        std::vector<std::vector<std::pair<int, double>>> pictured;
        m_network.Prepare(std::min(m_threads, m_runs), m_seeds.verbose);
        // Refused before a run, not after it.
        if (!m_graphOut.empty() && !GraphMlOut())
            if (const auto problem = graph::EdgeListProblem(m_network.Names()))
                throw std::runtime_error(m_graphOut + ": " + *problem);
        // All seeds are fixed before a thread starts, and run r takes seeds[r], so neither the
        // thread that picks it up nor the batch it falls in can change its result. FirstSeed is
        // called once, as without --seed it reads the clock.
        const std::vector<std::uint32_t> seeds = RunSeeds(FirstSeed(m_seeds), m_runs);
        TellSeeds(m_seeds, seeds);

        // Runs on the threads, as many at a time as there are threads, each
        // written in order once its batch is done: memory holds one batch.
        struct Result {
            NetworkRun run;
            std::uint32_t nodes = 0;
            std::uint64_t edges = 0;
            // `first` and `last` stay empty without --nodes, when RunNetwork is given null
            // pointers in their place.
            std::vector<std::int32_t> first;
            std::vector<std::uint8_t> last;
            NodeThresholds thresholds;  // with --nodes or --graph-out
            Adjacency graph;            // with --graph-out
        };
        // A long run (a large graph whose exits swing, say) tells how far
        // it is on a terminal.
        ProgressBar progress;
        const int width = std::min(m_threads, m_runs);
        const bool several = m_runs > 1;
        const char separator = FieldSeparator(m_format);
        // With 10 runs and 4 threads the batches are runs 0 to 3, 4 to 7, and 8 to 9. A slow run
        // holds up the start of the next batch, which is the price of keeping only one batch in
        // memory.
        for (int batch = 0; batch < m_runs; batch += width) {
            const int end = std::min(m_runs, batch + width);
            // Sized before the threads start and not resized after. Each run writes only to its
            // own element, so the results need no lock.
            std::vector<Result> results(static_cast<std::size_t>(end - batch));
            // The next run to take, shared by the batch's threads; fetch_add hands each number to
            // one thread only.
            std::atomic<int> next { batch };
            std::exception_ptr failure;
            std::mutex failureLock;
            // What each thread does: take a run, realise its graph from the run's seed, run the
            // rule on it and keep the result, until the batch has no runs left. It captures locals
            // by reference, so the threads must be joined before the loop body ends.
            auto work = [&] {
                for (int r; (r = next.fetch_add(1)) < end;) {
                    try {
                        const graph::Realisation made = graph::Realise(m_network.Population(), seeds[static_cast<std::size_t>(r)]);
                        Result& result = results[static_cast<std::size_t>(r - batch)];
                        result.nodes = made.Graph().Nodes();
                        result.edges = made.Graph().Edges();
                        // A copy for each run, since the order seed and the progress call differ
                        // from run to run while other threads read m_setup.
                        NetworkRunSetup setup = m_setup;
                        setup.orderSeed = made.orderSeed;
                        setup.progress = [&, r](int step, double level) { ShowProgress(progress, r, step, level); };
                        result.run = RunNetwork(made.Graph(), made.thresholds, made.held, made.start, setup, m_nodesFile.empty() ? nullptr : &result.first,
                            m_nodesFile.empty() ? nullptr : &result.last);
                        // `made` ends with this pass of the loop, so what the output files need
                        // later is put in the result now.
                        if (!m_nodesFile.empty() || !m_graphOut.empty())
                            result.thresholds = made.thresholds;
                        if (!m_graphOut.empty())
                            result.graph = made.Graph();
                    } catch (...) {
                        // An exception that left a thread's function would end the program, so it
                        // is carried to the calling thread instead. The first one is kept and
                        // later ones are dropped. Setting `next` to `end` stops the threads from
                        // taking further runs of the batch; runs already under way finish.
                        std::lock_guard lock(failureLock);
                        if (!failure)
                            failure = std::current_exception();
                        next = end;
                    }
                }
            };
            // The caller works too.
            std::vector<std::thread> workers = StartWorkers(end - batch - 1, work);
            work();
            // Joined before the failure is looked at: rethrowing with threads still joinable would
            // end the program, and they still use this pass's locals. After the join `failure` and
            // `results` can be read without a lock.
            for (auto& worker : workers)
                worker.join();
            // Nothing of the failed batch is printed, but the batches before it already are; in
            // JSON the output then stops without its closing brackets.
            if (failure)
                std::rethrow_exception(failure);

            std::string text;
            // The table's header or the JSON opening is made once, with the first batch, because
            // the JSON needs the nodes and edges of a finished run.
            if (batch == 0) {
                if (m_format == Format::Json) {
                    // "nodes", "edges" and "seed" here are those of the first run; every run
                    // repeats its own seed in its entry, but not its own node and edge counts.
                    Json meta { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "graph", m_network.GraphText() },
                        { "nodes", results.front().nodes }, { "edges", results.front().edges }, { "seed", seeds.front() },
                        { "rule", Json { { "entry", m_network.EntryText() }, { "exit", m_network.ExitText() }, { "seeds", m_network.Population().seeds.text }, { "start", m_network.Population().start ? Json(m_network.Population().start->text) : Json(nullptr) }, { "update", UpdateText(m_setup.update, m_setup.share) }, { "crowd", m_network.Population().crowd == Crowd::Random ? "random" : "quantile" } } } };
                    // The expected crowd's values go to the nodes in an order the seed draws.
                    if (m_network.Population().crowd == Crowd::Quantile)
                        meta["rule"]["crowd_order"] = "drawn from the seed";
                    text = "{\"meta\":" + JsonDump(meta) + ",\"runs\":[";
                } else {
                    text = TableStart(m_format, several ? "run,seed,step,level" : "step,level");
                }
            }
            // Results are taken by index, not by the order in which the threads finished, so the
            // output is in run order. `r` counts over all batches, `i` within this one.
            for (std::size_t i = 0; i < results.size(); ++i) {
                const std::size_t r = static_cast<std::size_t>(batch) + i;
                const NetworkRun& run = results[i].run;
                if (m_format == Format::Json) {
                    Json levels = Json::array();
                    for (double level : run.levels)
                        levels.push_back(Number(level));
                    // The cycle's levels, for a bifurcation picture: null unsettled.
                    Json cycle = run.enters ? Json::array() : Json(nullptr);
                    for (double level : run.CycleLevels())
                        cycle.push_back(Number(level));
                    // The comma depends on r, not i, so that the first run of a later batch is
                    // also parted from the run before it.
                    text += (r > 0 ? "," : "")
                        + JsonDump(Json { { "seed", seeds[r] }, { "levels", levels }, { "final", Number(run.Final()) }, { "steps", run.Steps() },
                            { "period", run.period ? Json(*run.period) : Json(nullptr) }, { "enters", run.enters ? Json(*run.enters) : Json(nullptr) },
                            { "cycle", cycle } });
                } else {
                    // Runs are numbered from 1 in the output and from 0 here; steps start at 0,
                    // the starting state. With several runs the line for seed 7, run 2, step 0
                    // begins "2", "7", "0".
                    const std::string front = several ? std::to_string(r + 1) + separator + std::to_string(seeds[r]) + separator : std::string();
                    for (std::size_t step = 0; step < run.levels.size(); ++step)
                        text += front + std::to_string(step) + separator + Decimal(run.levels[step]) + '\n';
                    // The outcome goes to text output alone, so CSV stays a plain table.
                    if (m_format == Format::Text)
                        text += "# " + (several ? "run " + std::to_string(r + 1) + ": " : std::string()) + Outcome(run) + '\n';
                }
                Print(text);
                text.clear();
                // Thinned at once, since this list outlives the batches: at most 1413 points a
                // run, two for each of 706 stretches and perhaps the last step.
                if (!m_plot.empty())
                    pictured.push_back(SeriesPoints(run.levels));
            }
            // --nodes and --graph-out are accepted with one run only, so the front result is that
            // run and there is just one batch.
            if (!m_nodesFile.empty())
                WriteNodes(results.front().first, results.front().last, m_network.Names(), results.front().thresholds);
            if (batch == 0 && !m_graphOut.empty()) {
                WriteOutput(m_graphOut, graph::WriteGraphText(results.front().graph, m_network.Names(), results.front().thresholds, GraphMlOut() ? graph::GraphText::GraphML : graph::GraphText::EdgeList),
                    m_force ? Replace::Always : Replace::Never);
            }
        }
        // Closes the "runs" array and the object opened with the first batch.
        if (m_format == Format::Json)
            Print("]}\n");
        if (!m_plot.empty()) {
            std::string title = m_network.GraphText() + ", entry " + m_network.EntryText();
            // An exit of "never" is left out of the title, which then reads like "…, entry
            // const:18, all at once".
            if (m_network.ExitText() != "never")
                title += ", exit " + m_network.ExitText();
            title += m_setup.update == Update::Async ? ", one at a time"
                : m_setup.update == Update::Partial  ? ", a share " + Decimal(m_setup.share) + " at a time"
                                                     : ", all at once";
            if (m_runs > 1)
                title += ", " + std::to_string(m_runs) + " runs";
            RenderSeriesPlot(pictured, title, m_plot, m_force);
        }
    }

private:
    // Whether two names are one file: the same path once links and dots
    // are resolved as far as the file system has them.
    static bool SamePath(const std::string& a, const std::string& b)
    {
        // These overloads report file system errors through `error` and give an empty path instead
        // of throwing; in that case only equal texts count as one file. weakly_canonical also
        // takes files that do not exist yet, so out/a.csv and out/../out/a.csv are found to be the
        // same.
        std::error_code error;
        const auto first = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
        const auto second = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
        return a == b || (!first.empty() && first.lexically_normal() == second.lexically_normal());
    }

    // Called from the worker threads during a run. It reads members and builds its text in a local
    // buffer; ProgressBar::Line deals with several threads calling at once.
    void ShowProgress(ProgressBar& progress, int run, int step, double level) const
    {
        const int limit = m_setup.steps.value_or(m_setup.settleLimit);
        const double seconds = std::chrono::duration<double>(progress.Elapsed()).count();
        // Assumes the remaining steps take as long as the average so far: 20 s for 1,000 of
        // 100,000 steps gives 0.02 · 99,000 = 1,980 s, shown as 33 min. Step 0 has no average and
        // would divide by zero. Without --steps the figure is worded "at most", as the run may
        // settle before the limit.
        const double left = step > 0 ? seconds / step * (limit - step) : 0;
        char text[200];
        std::snprintf(text, sizeof text, "cascade: run %d of %d, step %d of %s%d, level %s %%, %s%s left", run + 1, m_runs, step,
            m_setup.steps ? "" : "at most ", limit, Decimal(level).c_str(), m_setup.steps ? "about " : "at most ", Duration(left).c_str());
        progress.Line(text);
    }

    // Adding 0.5 before the cut to a whole number rounds to the nearest: 90 s becomes 2 min. Hours
    // keep one decimal, so 5,400 s is "1.5 h".
    static std::string Duration(double seconds)
    {
        if (seconds < 60)
            return std::to_string(static_cast<int>(seconds + 0.5)) + " s";
        if (seconds < 3600)
            return std::to_string(static_cast<int>(seconds / 60 + 0.5)) + " min";
        char text[32];
        std::snprintf(text, sizeof text, "%.1f h", seconds / 3600);
        return text;
    }

    // The cases go from least known to most: no period means not settled; a period without the
    // step it was entered at is named by its length, 1 being a fixed point; with both known,
    // SettlingText words it.
    static std::string Outcome(const NetworkRun& run)
    {
        std::string text = "final " + Decimal(run.Final()) + " % after " + std::to_string(run.Steps()) + (run.Steps() == 1 ? " step: " : " steps: ");
        if (!run.period)
            return text + "not settled";
        if (!run.enters)
            return text + (*run.period == 1 ? std::string("a fixed point") : "a cycle of period " + std::to_string(*run.period));
        return text + SettlingText(run);
    }

    // The length is tested first because size() - 8 would wrap round for a shorter name. The
    // ending must match in lower case: a name ending in .GRAPHML gets an edge list.
    bool GraphMlOut() const { return m_graphOut.size() >= 8 && m_graphOut.compare(m_graphOut.size() - 8, 8, ".graphml") == 0; }

    void WriteNodes(const std::vector<std::int32_t>& first, const std::vector<std::uint8_t>& last, const std::vector<std::string>* names,
        const NodeThresholds& thresholds) const
    {
        WriteOutput(m_nodesFile, graph::NodeStatesCsv(first, last, names, thresholds), m_force ? Replace::Always : Replace::Never);
    }

    // The texts as given on the command line, empty when the option was left out.
    std::string m_updateText, m_stepsText, m_limitText, m_runsText, m_threadsText, m_nodesFile, m_plot, m_graphOut;
    bool m_untilSettled = false, m_force = false;
    NetworkOptions m_network;
    // The setup all runs start from; the order seed and the progress call are filled in on each
    // run's own copy.
    NetworkRunSetup m_setup;
    int m_runs = 1;
    int m_threads = 1;
    SeedOptions m_seeds;
    Format m_format = Format::Text;
};

}

// The limit of 100,000 steps is typed out in this text and in the options' help, while the checks
// use NetworkRunSetup::MaxSettleSteps; a change to the constant needs the texts changed by hand.
const CommandInfo cascade {
    "cascade",
    "the threshold rule among neighbours on a graph (a family or a file)",
    "A network population: a graph and, for each node, an entry and an exit threshold in percent of\n"
    "its neighbours (drawn as a crowd of that many members is from a plan; the expected crowd,\n"
    "--crowd quantile, goes to the nodes in an order drawn from the seed, so that no graph's\n"
    "numbering of its nodes decides where the lowest thresholds sit). At each step a node\n"
    "takes part when the share of its neighbours that took part at the previous step is at least\n"
    "its entry threshold and below its exit threshold (computed in whole numbers: 10000·a ≥ entry·d\n"
    "in hundredths of a percent); an exit at or below the entry, or above 100 %, never comes: such a\n"
    "node never leaves (entry 30, exit 20: in from 30 % of its neighbours on, for good). A node\n"
    "without neighbours has share 0. Seeds are held taking part\n"
    "at every step; --start sets nodes at step 0 only. In a directed graph influence runs along the\n"
    "edges. With entry thresholds only and held seeds the set only grows and the run ends in a fixed\n"
    "point. --update sync (the default) changes every node at once; async one at a time in a fresh\n"
    "random order each step. Runs go until settled (a fixed point, or a cycle found by a hash of the\n"
    "state confirmed by comparison; at most 100,000 steps, which on a large graph whose exits keep\n"
    "swinging can take an hour or more: a terminal shows the step, the level and the time left;\n"
    "--settle-limit N stops sooner) unless --steps N. Text: STEP<TAB>LEVEL per step, the percentage\n"
    "of nodes taking part, then the outcome as a comment; several runs: RUN<TAB>SEED<TAB>STEP<TAB>\n"
    "LEVEL. The graph, thresholds and seeds of run K depend on --seed and K only, never on the\n"
    "update rule or the number of threads. Self-loops and repeated edges of a file are dropped.",
    "tolvane-cli cascade --graph er:10000,4 --entry const:18 --seeds count:1 --seed 1",
    Define<CascadeCommand>,
};

}
