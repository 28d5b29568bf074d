// tolvane-cli cascade: the threshold rule among neighbours on a graph, from
// a family or a file, run by run.

#include "commands/Commands.h"

#include "Format.h"
#include "NodeChoice.h"
#include "Json.h"
#include "Output.h"
#include "PlanOptions.h"
#include "Seeds.h"

#include "graph/Graph.h"
#include "model/Network.h"
#include "model/Scan.h"
#include "model/Simulation.h"

#include "platform/core/FileOutput.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <charconv>
#include <numeric>
#include <thread>
#include <unistd.h>

namespace tolvane::cli::commands {

namespace {

class CascadeCommand : public Command {
public:
    explicit CascadeCommand(CommandLine& line)
    {
        line.Add("--graph", m_familyText, "FAMILY", "a graph family: er:N,Z, regular:N,K, ring:N,R, ws:N,R,P, ba:N,M, config:N,poisson:Z|powerlaw:G,KMIN,KMAX");
        line.Add("--graph-file", m_graphFile, "PATH", "a graph file: an edge list, GraphML (.graphml), GML (.gml) or Pajek (.net)")->check(PathName());
        line.Flag("--directed", m_directed, "the edge list's edges are directed: influence runs from the first name to the second");
        line.Add("--entry", m_entryText, "DIST", "the entry thresholds, in percent of neighbours (" + DistributionWords(false) + ")")
            ->check(DistributionText(false));
        line.Add("--exit", m_exitText, "DIST", "the exit thresholds (default never)")->check(DistributionText(true));
        AddCrowd(line, m_crowd, Crowd::Random);
        line.Add("--seeds", m_seedsText, "CHOICE", "nodes held taking part: random:FRACTION, count:K, top-degree:K or nodes:LIST (default count:1)")
            ->check(Requiring("random:FRACTION, count:K, top-degree:K or nodes:LIST", [](const std::string& text) { return ParseChoice(text, false).has_value(); }));
        line.Add("--start", m_startText, "CHOICE", "nodes taking part at step 0 only: random:FRACTION")
            ->check(Requiring("random:FRACTION with 0 ≤ FRACTION ≤ 1", [](const std::string& text) { return ParseChoice(text, true).has_value(); }));
        line.Add("--update", m_updateText, "RULE", "sync (every node at once, the default) or async (one at a time in a random order)")
            ->check(OneOf({ "sync", "async" }));
        line.Add("--steps", m_stepsText, "N", "run N steps (default: until settled)")->check(WholeNumber<int>(0, NetworkRunSetup::MaxSettleSteps));
        line.Flag("--until-settled", m_untilSettled, "run until a fixed point or a cycle (the default)");
        line.Add("--runs", m_runsText, "K", "runs, each with its own graph, thresholds and seeds (1 … " + std::to_string(MaxRuns) + ", default 1)")
            ->check(WholeNumber<int>(1, MaxRuns));
        AddSeed(line, m_seeds);
        line.Add("--threads", m_threadsText, "T", "threads to run on (default: every core)")->check(WholeNumber<int>(1, 1024));
        AddFormat(line, m_format);
        line.Add("--nodes", m_nodesFile, "FILE", "write each node's final state and first step taking part (CSV) to FILE")->check(PathName());
        line.Flag("--force", m_force, "replace an existing --nodes file");
        AddVerbose(line, m_seeds);
        line.AfterParsing([this] {
            if (m_familyText.empty() == m_graphFile.empty())
                throw CLI::ValidationError("--graph", "give a graph family (--graph) or a graph file (--graph-file), one of them");
            if (m_directed && m_graphFile.empty())
                throw CLI::ValidationError("--directed", "only a graph file has directed edges");
            if (m_entryText.empty())
                throw CLI::ValidationError("--entry", "the entry thresholds are needed");
            if (!m_stepsText.empty() && m_untilSettled)
                throw CLI::ValidationError("--steps", "give --steps or --until-settled, not both");
            if (!m_familyText.empty()) {
                const graph::FamilyText family = graph::ParseFamily(m_familyText);
                if (!family.family)
                    throw CLI::ValidationError("--graph", family.problem);
                m_family = *family.family;
            }
            m_entry = *ParseDistribution(m_entryText, false);
            if (!m_exitText.empty())
                m_exit = *ParseDistribution(m_exitText, true);
            m_seedChoice = ParseChoice(m_seedsText.empty() ? "count:1" : m_seedsText, false).value();
            if (!m_startText.empty())
                m_start = *ParseChoice(m_startText, true);
            if (!m_stepsText.empty())
                m_setup.steps = *ParseWhole<int>(m_stepsText, 0, NetworkRunSetup::MaxSettleSteps);
            m_setup.update = m_updateText == "async" ? Update::Async : Update::Sync;
            if (!m_runsText.empty())
                m_runs = *ParseWhole<int>(m_runsText, 1, MaxRuns);
            m_threads = m_threadsText.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threadsText, 1, 1024);
            if (!m_nodesFile.empty() && m_runs > 1)
                throw CLI::ValidationError("--nodes", "writes the nodes of one run; give --runs 1");
        });
    }

    void Run() override
    {
        if (!m_nodesFile.empty())
            CheckOutput(m_nodesFile, m_force ? Replace::Always : Replace::Never);
        std::optional<graph::GraphFile> file;
        if (!m_graphFile.empty()) {
            file = graph::ReadGraphFile(m_graphFile, m_directed);
            if (file->dropped.selfLoops || file->dropped.repeated)
                std::fprintf(stderr, "tolvane-cli: %s: %llu self-loops and %llu repeated edges dropped\n", m_graphFile.c_str(),
                    static_cast<unsigned long long>(file->dropped.selfLoops), static_cast<unsigned long long>(file->dropped.repeated));
        } else {
            CheckMemory();
        }
        const std::vector<std::uint32_t> seeds = RunSeeds(FirstSeed(m_seeds), m_runs);
        TellSeeds(m_seeds, seeds);

        // Runs on the threads, as many at a time as there are threads, each
        // written in order once its batch is done: memory holds one batch.
        struct Result {
            NetworkRun run;
            std::uint32_t nodes = 0;
            std::uint64_t edges = 0;
            std::vector<std::int32_t> first;
            std::vector<std::uint8_t> last;
        };
        const int width = std::min(m_threads, m_runs);
        const bool several = m_runs > 1;
        const char separator = FieldSeparator(m_format);
        for (int batch = 0; batch < m_runs; batch += width) {
            const int end = std::min(m_runs, batch + width);
            std::vector<Result> results(static_cast<std::size_t>(end - batch));
            std::atomic<int> next { batch };
            std::exception_ptr failure;
            std::mutex failureLock;
            auto work = [&] {
                for (int r; (r = next.fetch_add(1)) < end;) {
                    try {
                        const std::uint64_t seed = seeds[static_cast<std::size_t>(r)];
                        const Adjacency built = file ? Adjacency {} : graph::BuildFamily(m_family, Mix(seed, 1));
                        const Adjacency& graph = file ? file->graph : built;
                        Result& result = results[static_cast<std::size_t>(r - batch)];
                        result.nodes = graph.Nodes();
                        result.edges = graph.Edges();
                        const NodeThresholds thresholds = DrawThresholds(graph.Nodes(), m_entry, m_exit, m_crowd, Mix(seed, 2));
                        const std::vector<std::uint32_t> held = ChooseNodes(graph, m_seedChoice, Mix(seed, 3), file ? &file->names : nullptr);
                        const std::vector<std::uint32_t> start = m_start ? ChooseNodes(graph, *m_start, Mix(seed, 4), nullptr) : std::vector<std::uint32_t> {};
                        NetworkRunSetup setup = m_setup;
                        setup.orderSeed = Mix(seed, 5);
                        result.run = RunNetwork(graph, thresholds, held, start, setup, m_nodesFile.empty() ? nullptr : &result.first,
                            m_nodesFile.empty() ? nullptr : &result.last);
                    } catch (...) {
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
            for (auto& worker : workers)
                worker.join();
            if (failure)
                std::rethrow_exception(failure);

            std::string text;
            if (batch == 0) {
                if (m_format == Format::Json) {
                    const Json meta { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "graph", file ? m_graphFile : m_familyText },
                        { "nodes", results.front().nodes }, { "edges", results.front().edges }, { "seed", seeds.front() },
                        { "rule", Json { { "entry", m_entryText }, { "exit", m_exitText.empty() ? "never" : m_exitText }, { "seeds", m_seedChoice.text },
                                      { "start", m_start ? Json(m_start->text) : Json(nullptr) },
                                      { "update", m_setup.update == Update::Sync ? "sync" : "async" } } } };
                    text = "{\"meta\":" + JsonDump(meta) + ",\"runs\":[";
                } else {
                    text = TableStart(m_format, several ? "run,seed,step,level" : "step,level");
                }
            }
            for (std::size_t i = 0; i < results.size(); ++i) {
                const std::size_t r = static_cast<std::size_t>(batch) + i;
                const NetworkRun& run = results[i].run;
                if (m_format == Format::Json) {
                    Json levels = Json::array();
                    for (double level : run.levels)
                        levels.push_back(Number(level));
                    text += (r > 0 ? "," : "")
                        + JsonDump(Json { { "seed", seeds[r] }, { "levels", levels }, { "final", Number(run.Final()) }, { "steps", run.Steps() },
                            { "period", run.period ? Json(*run.period) : Json(nullptr) } });
                } else {
                    const std::string front = several ? std::to_string(r + 1) + separator + std::to_string(seeds[r]) + separator : std::string();
                    for (std::size_t step = 0; step < run.levels.size(); ++step)
                        text += front + std::to_string(step) + separator + Decimal(run.levels[step]) + '\n';
                    if (m_format == Format::Text)
                        text += "# " + (several ? "run " + std::to_string(r + 1) + ": " : std::string()) + Outcome(run) + '\n';
                }
                Print(text);
                text.clear();
            }
            if (!m_nodesFile.empty())
                WriteNodes(results.front().first, results.front().last, file ? &file->names : nullptr);
        }
        if (m_format == Format::Json)
            Print("]}\n");
    }

private:
    static std::string Outcome(const NetworkRun& run)
    {
        std::string text = "final " + Decimal(run.Final()) + " % after " + std::to_string(run.Steps()) + " steps: ";
        if (!run.period)
            return text + "not settled";
        return text + (*run.period == 1 ? std::string("a fixed point") : "a cycle of period " + std::to_string(*run.period));
    }

    void CheckMemory() const
    {
        const std::uint64_t needed = graph::FamilyBytes(m_family) * static_cast<std::uint64_t>(std::min(m_threads, m_runs));
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0 && needed > static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size))
            throw std::runtime_error("the graph " + m_familyText + " needs about " + std::to_string(needed >> 20) + " MB (on "
                + std::to_string(std::min(m_threads, m_runs)) + " threads), more than the " + std::to_string((static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size)) >> 20)
                + " MB free; use fewer nodes or --threads 1");
    }

    void WriteNodes(const std::vector<std::int32_t>& first, const std::vector<std::uint8_t>& last, const std::vector<std::string>* names) const
    {
        // The state at the last step (1 taking part) and the first step the
        // node took part at (empty: never).
        std::string text = names ? "node,name,state,first_step\n" : "node,state,first_step\n";
        for (std::size_t node = 0; node < first.size(); ++node) {
            text += std::to_string(node) + ',';
            if (names)
                text += (*names)[node] + ',';
            text += last[node] ? "1," : "0,";
            text += first[node] < 0 ? std::string() : std::to_string(first[node]);
            text += '\n';
        }
        WriteOutput(m_nodesFile, text, m_force ? Replace::Always : Replace::Never);
    }

    std::string m_familyText, m_graphFile, m_entryText, m_exitText, m_seedsText, m_startText, m_updateText, m_stepsText, m_runsText, m_threadsText,
        m_nodesFile;
    bool m_directed = false, m_untilSettled = false, m_force = false;
    graph::Family m_family;
    Distribution m_entry;
    std::optional<Distribution> m_exit;
    Crowd m_crowd = Crowd::Random;
    NodeChoice m_seedChoice;
    std::optional<NodeChoice> m_start;
    NetworkRunSetup m_setup;
    int m_runs = 1;
    int m_threads = 1;
    SeedOptions m_seeds;
    Format m_format = Format::Text;
};

}

const CommandInfo cascade {
    "cascade",
    "the threshold rule among neighbours on a graph (a family or a file)",
    "A network population: a graph and, for each node, an entry and an exit threshold in percent of\n"
    "its neighbours (drawn as a crowd of that many members is from a plan). At each step a node\n"
    "takes part when the share of its neighbours that took part at the previous step is at least\n"
    "its entry threshold and below its exit threshold (computed in whole numbers: 10000·a ≥ entry·d\n"
    "in hundredths of a percent); a node without neighbours has share 0. Seeds are held taking part\n"
    "at every step; --start sets nodes at step 0 only. In a directed graph influence runs along the\n"
    "edges. With entry thresholds only and held seeds the set only grows and the run ends in a fixed\n"
    "point. --update sync (the default) changes every node at once; async one at a time in a fresh\n"
    "random order each step. Runs go until settled (a fixed point, or a cycle found by a hash of the\n"
    "state confirmed by comparison) unless --steps N. Text: STEP<TAB>LEVEL per step, the percentage\n"
    "of nodes taking part, then the outcome as a comment; several runs: RUN<TAB>SEED<TAB>STEP<TAB>\n"
    "LEVEL. The graph, thresholds and seeds of run K depend on --seed and K only, never on the\n"
    "update rule or the number of threads. Self-loops and repeated edges of a file are dropped.",
    "tolvane-cli cascade --graph er:10000,4 --entry const:18 --seeds count:1 --seed 1",
    Define<CascadeCommand>,
};

}
