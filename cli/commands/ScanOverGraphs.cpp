// tolvane-cli scan over graphs: a network population's numbers varied, many
// networks a value, with the share of global cascades and the theory.

#include "commands/ScanCommand.h"

#include "NetworkOptions.h"
#include "PlanOptions.h"
#include "Progress.h"
#include "ScanChecks.h"

#include "graph/Realisation.h"
#include "platform/core/FileOutput.h"

namespace tolvane::cli::commands::scanning {

// Runs the setup FinishOverGraphs left in m_network: reads the graph file if there is one, settles
// the seed, makes the checks that can end the command early, then writes each value's row as it
// comes and draws the picture last.
void ScanCommand::RunOverGraphs()
{
    graph::NetworkScanSetup setup = *m_network;
    // The picture places each run by the levels of its cycle, so cycles are kept for --plot too,
    // even when the rows do not show them.
    setup.keepCycles = m_cycles || !m_plot.empty();
    if (!setup.filePath.empty()) {
        // Read once; every realisation draws its people on these ties.
        auto file = std::make_shared<graph::GraphFile>(
            ReadGraphWithThresholds(setup.filePath, m_directed, m_graphFormat, m_graphCache, setup.entryFrom, setup.exitFrom));
        TellReading(setup.filePath, *file);
        // From here on a set setup.file means a graph from a file; NetworkMeta and the picture's
        // title go by it. The setup shares ownership of the graph.
        setup.file = std::move(file);
        // This check needs the graph itself, so for a file it could not be made while parsing. It
        // therefore throws a runtime error naming the file and not an error about an option.
        if (const auto problem = graph::CheckNetworkScan(setup))
            throw std::runtime_error(setup.filePath + ": " + *problem);
    }
    // Needed for quantile crowds too: there the seed decides the order of the crowd, as the head
    // says in crowd_order.
    setup.seed = FirstSeed(m_seeds);
    TellSeeds(m_seeds, { static_cast<std::uint32_t>(setup.seed) });
    const bool plotting = !m_plot.empty();
    if (plotting)
        CheckOutput(m_plot, m_force ? Replace::Always : Replace::IfPng);
    // Done after the file is read and before the first run, so a scan too large is told at the
    // start.
    graph::CheckNetworkScanMemory(setup);
    // Only a note on stderr; the scan goes on and share_global is still written.
    if (const std::int64_t smallest = graph::SmallestGraph(setup); smallest < static_cast<std::int64_t>(graph::SmallForGlobal))
        std::fprintf(stderr,
            "tolvane-cli: note: graphs of %lld nodes: a global cascade (nodes joined beyond the seeds, at least %s %% of the others) is a handful of "
            "nodes there; share_global says little below %llu nodes\n",
            static_cast<long long>(smallest), Decimal(setup.global).c_str(), static_cast<unsigned long long>(graph::SmallForGlobal));
    // A global cascade is a spread from the seeds that only grows; where
    // runs may fall and swing (exits, or nodes set in at step 0 only),
    // counting them says nothing: the column is left empty ("-", JSON
    // null) and the picture draws no such line.
    const bool swings = (!setup.exit.empty() && setup.exit != "never") || !setup.startText.empty();
    if (swings)
        std::fprintf(stderr, "tolvane-cli: note: the runs may fall and swing (exits or --start): share_global, a count of spreads that only grow, "
                             "is left empty\n");
    // The same shard arithmetic as in the well-mixed scan. With 7 values and shard 2/3 it gives (7
    // − 2 − 1) / 3 + 1 = 2, the indices 2 and 5; the last one is 2 + (2 − 1) × 3 = 5.
    const std::int64_t count = setup.grid.Count();
    const std::int64_t values = count > setup.shardIndex ? (count - setup.shardIndex - 1) / setup.shardCount + 1 : 0;
    ScanPlotCollector plot(setup.grid.Value(setup.shardIndex < count ? setup.shardIndex : 0),
        setup.grid.Value(values > 0 ? setup.shardIndex + (values - 1) * setup.shardCount : 0), values);
    // The table's names and the fields pushed below must keep the same order, the three theory
    // columns last.
    std::string header = "value,networks,mean,min,q25,median,q75,max,share_above_half,share_global";
    if (setup.theory)
        header += ",theory_possible,theory_condition,theory_final";
    {
        ProgressBar progress;
        ScanSetup meta = m_scan;
        meta.seed = setup.seed;
        meta.repeats = setup.repeats;
        // The head from NetworkMeta takes the place of the well-mixed one RowWriter would
        // otherwise write, which tells of members and data sets that a graph scan does not have.
        RowWriter writer(m_format, m_header, meta, header.c_str(), NetworkMeta(setup));
        graph::RunNetworkScan(
            setup, [&](const graph::NetworkRow& row) {
                // The value is written as a plain number and not through ValueJson, as a scan over
                // graphs has no member count to vary.
                Json json { { "value", row.value }, { "networks", row.realisations }, { "mean", Number(row.mean) }, { "min", Number(row.min) },
                    { "q25", Number(row.q25) }, { "median", Number(row.median) }, { "q75", Number(row.q75) }, { "max", Number(row.max) },
                    { "share_above_half", Number(row.shareAboveHalf) }, { "share_global", swings ? Json(nullptr) : Number(row.shareGlobal) } };
                std::vector<std::string> fields { ScanValueText(row.value, false), std::to_string(row.realisations), Decimal(row.mean), Decimal(row.min),
                    Decimal(row.q25), Decimal(row.median), Decimal(row.q75), Decimal(row.max), Decimal(row.shareAboveHalf),
                    swings ? std::string("-") : Decimal(row.shareGlobal) };
                // The theory is one nested object in JSON but three flat columns in a table, where
                // possible is written as 1 or 0.
                if (row.theory) {
                    json["theory"] = Json { { "cascades_possible", row.theory->possible }, { "condition", Number(row.theory->condition) },
                        { "final", Number(row.theory->final) } };
                    fields.push_back(row.theory->possible ? "1" : "0");
                    fields.push_back(Decimal(row.theory->condition));
                    fields.push_back(Decimal(row.theory->final));
                }
                // One list of levels for each realisation. Beginning with Json::array() keeps an
                // empty list a list.
                if (m_cycles) {
                    Json cycles = Json::array();
                    for (const std::vector<double>& cycle : row.cycles) {
                        Json levels = Json::array();
                        for (double level : cycle)
                            levels.push_back(Number(level));
                        cycles.push_back(std::move(levels));
                    }
                    json["cycles"] = std::move(cycles);
                }
                writer.Row(fields, json);
                // Rows come one at a time here and not in blocks, so each is written as soon as it
                // is done.
                writer.Flush();
                if (plotting) {
                    // Each realisation's share of the points spread over the
                    // levels of the cycle it ends on: a run that swings
                    // between two levels puts half at each (a bifurcation
                    // picture); one that settles on a fixed point, all at it.
                    ScanPlotRow point { row.value, row.q25, row.median, row.q75, CycleShares(row.cycles, static_cast<std::size_t>(row.realisations)) };
                    // Left unset the point has no global share, which is how the picture comes to
                    // draw no line for it.
                    if (!swings)
                        point.global = row.shareGlobal;
                    if (row.theory) {
                        point.theoryPossible = row.theory->possible;
                        point.theoryFinal = row.theory->final;
                    }
                    plot.Add(std::move(point));
                }
            },
            std::ref(progress));
        writer.Finish();
    }
    // Drawn after the writer has finished, so the rows are complete even if the picture fails.
    if (plotting)
        RenderScanPlot(plot, setup.variable, (setup.file ? "the graph " + setup.filePath : "graphs " + setup.family) + ", " + std::to_string(setup.repeats) + " a value",
            m_plot, m_force, graph::VariedWindow(setup));
}

// The texts are written as given, with the varied name still in them. Thresholds taken from a file
// are marked property:NAME to tell them from a distribution, and an exit that is neither given nor
// read is written as never.
Json ScanCommand::NetworkMeta(const graph::NetworkScanSetup& setup)
{
    Json meta { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "vary", setup.variable }, { "from", setup.grid.from },
        { "to", setup.grid.to }, { "step", setup.grid.step }, { "graph", setup.file ? setup.filePath : setup.family }, { "entry", setup.entryFrom.empty() ? setup.entry : "property:" + setup.entryFrom },
        { "exit", !setup.exitFrom.empty() ? "property:" + setup.exitFrom : setup.exit.empty() ? "never"
                                                                                              : setup.exit },
        { "crowd", setup.crowd == Crowd::Random ? "random" : "quantile" },
        { "seeds", setup.seedsText }, { "update", setup.updateText.empty() ? UpdateText(setup.rule.update, setup.rule.share) : setup.updateText }, { "global", setup.global },
        { "repeats", setup.repeats }, { "shard", std::to_string(setup.shardIndex) + "/" + std::to_string(setup.shardCount) }, { "seed", setup.seed } };
    // Said only when given: the head of a scan without it stays as it was.
    if (!setup.startText.empty())
        meta["start"] = setup.startText;
    if (setup.crowd == Crowd::Quantile)
        meta["crowd_order"] = "drawn from the seed";
    // steps is an optional, so --steps 0 is still written.
    if (setup.rule.steps)
        meta["steps"] = *setup.rule.steps;
    // Compared with the default and not with whether the option was given: naming the default
    // limit outright leaves the head unchanged.
    if (setup.rule.settleLimit != NetworkRunSetup::MaxSettleSteps)
        meta["settle_limit"] = setup.rule.settleLimit;
    return meta;
}

// The counterpart of Finish for graphs: refuses options of the well-mixed scan, then builds a
// setup from the texts and checks it as a whole. Texts that may hold the varied name are passed on
// unparsed.
void ScanCommand::FinishOverGraphs()
{
    if (!m_members.empty() || !m_distributions[2].empty() || !m_distributions[3].empty() || !m_dataSet.empty())
        throw CLI::ValidationError("--graph", "a scan over graphs takes the nodes' thresholds as --entry0 and --exit0, and no --members, --entry1, "
                                              "--exit1 or --data-set");
    CheckGraphChoice(m_graph, m_graphFile, m_directed, m_graphFormat, m_graphCache);
    graph::NetworkScanSetup setup;
    std::tie(setup.variable, setup.grid) = ParseVary(m_vary);
    setup.family = m_graph;
    setup.filePath = m_graphFile;
    CheckThresholdsFrom(m_entryFrom, m_exitFrom, m_graphFile, m_distributions[0], m_distributions[1], "--entry0", "--exit0");
    // Unlike the well-mixed scan, this one has no default entry, so a distribution or a file's
    // property must be given. CheckThresholdsFrom comes first to judge the two against each other.
    if (m_distributions[0].empty() && m_entryFrom.empty())
        throw CLI::ValidationError("--entry0", "a scan over graphs needs the nodes' entry thresholds (--entry0, or --entry-from NAME with a graph file)");
    if (m_theory && !m_entryFrom.empty())
        throw CLI::ValidationError("--theory", "the theory takes a distribution of entries (--entry0), not each node's own");
    setup.entry = m_distributions[0];
    setup.exit = m_distributions[1];
    setup.entryFrom = m_entryFrom;
    setup.exitFrom = m_exitFrom;
    // m_scan.crowd starts as quantile, so it counts only when --crowd was really given; otherwise
    // graphs take random crowds.
    setup.crowd = m_crowdGiven ? m_scan.crowd : Crowd::Random;
    setup.seedsText = m_seedChoice.empty() ? "count:1" : m_seedChoice;
    if (!m_start.empty()) {
        // The option's check also let levels through, such as 20, which have no meaning for nodes
        // and are refused here. A fraction given as a name passes.
        if (!graph::ParseChoice(m_start, true) && !NamesANumber(m_start))
            throw CLI::ValidationError("--start", "a scan over graphs starts nodes at random: random:FRACTION, not '" + m_start + "'");
        setup.startText = m_start;
    }
    if (!m_global.empty())
        setup.global = *ParseStart(m_global);
    // A rule in plain numbers, such as partial:0.5, is stored parsed, with its share. One that
    // does not parse can only be partial with a name, by the option's check, and is kept as text
    // to be read at each value.
    if (const auto update = ParseUpdate(m_update.empty() ? "sync" : m_update)) {
        setup.rule.update = update->update;
        setup.rule.share = update->share;
    } else {
        setup.updateText = m_update;  // partial:A, A varied
    }
    if (!m_steps.empty() && !m_settleLimit.empty())
        throw CLI::ValidationError("--steps", "give --steps or --settle-limit, not both");
    // Both step options are left alone when not given, so the rule keeps its own defaults and runs
    // go until settled.
    if (!m_steps.empty())
        setup.rule.steps = *ParseWhole<int>(m_steps, 0, NetworkRunSetup::MaxSettleSteps);
    if (!m_settleLimit.empty())
        setup.rule.settleLimit = *ParseWhole<int>(m_settleLimit, 1, NetworkRunSetup::MaxSettleSteps);
    setup.repeats = m_repeats.empty() ? 1000 : *ParseWhole<int>(m_repeats, 1, 1'000'000);
    setup.theory = m_theory;
    // A table has no column for lists of differing length, so this is refused rather than ignored.
    if (m_cycles && m_format != Format::Json)
        throw CLI::ValidationError("--cycles", "writes each realisation's cycle into the JSON rows: give --format json");
    setup.threads = m_threads.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threads, 1, 1024);
    if (!m_shard.empty())
        std::tie(setup.shardIndex, setup.shardCount) = Shard(m_shard);
    m_header = !m_noHeader;
    // Has to come after every text is copied into the setup, as it searches them all for the name.
    if (!graph::VariedSomewhere(setup))
        throw CLI::ValidationError("--vary", "'" + setup.variable + "' stands nowhere in --graph, --entry0, --exit0, --seeds, --start or --update; write it in place of a number");
    // A file's graph is checked once it is read (RunOverGraphs).
    if (setup.filePath.empty())
        if (const auto problem = graph::CheckNetworkScan(setup))
            throw CLI::ValidationError("--graph", *problem);
    // Set last, so m_network holds a value only once the checks above have passed. Run chooses its
    // path by it.
    m_network = setup;
}

}
