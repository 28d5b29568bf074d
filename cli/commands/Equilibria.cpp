// tolvane-cli equilibria: every cycle of the map with its kind and basin,
// tipping boundaries, the critical mass and the curve's crossings.

#include "commands/Commands.h"

#include "DataOptions.h"
#include "NetworkOptions.h"
#include "Output.h"
#include "Seeds.h"

#include "graph/Realisation.h"
#include "model/Analysis.h"
#include "model/Network.h"
#include "reports/AnalysisJson.h"

namespace tolvane::cli::commands {

namespace {

// What a network population does against the same people well mixed.
struct NetworkComparison {
    Json meta;
    // The share of nodes held as seeds, in percent from 0 to 100, the same scale as the levels, so
    // that it can also start the well-mixed run.
    double seedShare = 0;
    std::string seeds;
    NetworkRun run;
    double wellMixedFinal = 0;

    // Puts the run's figures into words and picks the explanation by comparing the two ends. Text
    // and JSON both use it, so the wording is the same in both.
    std::string Sentence() const
    {
        std::string text = "on the graph the run from " + seeds + " (" + Decimal(seedShare) + " % of nodes) ends at " + Decimal(run.Final()) + " % after "
            + std::to_string(run.Steps()) + (run.Steps() == 1 ? " step" : " steps");
        // The cases are tested from the least known up. No period means that the run never
        // settled. With a known entry step, the first repeat comes one period later: a cycle of
        // period 2 entered at step 3 is repeated from step 5. A period without an entry step gets
        // the short form.
        text += !run.period ? std::string(" without settling")
            : run.enters    ? " (it enters " + std::string(*run.period == 1 ? "a fixed point" : "a cycle of period " + std::to_string(*run.period)) + " at step "
                + std::to_string(*run.enters) + " and repeats it from step " + std::to_string(*run.enters + *run.period) + ")"
            : *run.period == 1 ? std::string(" (a fixed point)")
                               : " (a cycle of period " + std::to_string(*run.period) + ")";
        text += "; the same thresholds well mixed, started at " + Decimal(seedShare) + " %, end at " + Decimal(wellMixedFinal) + " %. ";
        // Ends within one percentage point count as equal, so a small difference is not explained
        // as an effect of the network. Against a well-mixed 40, an end of 41 still reads as the
        // same and 41.5 as higher.
        if (run.Final() > wellMixedFinal + 1)
            text += "Each node sees only its neighbours, so a few who take part can be a large share of someone's neighbourhood while they are a tiny share "
                    "of everyone: the network goes where the whole crowd would not.";
        else if (run.Final() < wellMixedFinal - 1)
            text += "Each node sees only its neighbours, so people the whole crowd would carry along can sit among neighbours who never join: the network "
                    "stops short of the well-mixed level.";
        else
            text += "Here the neighbourhoods carry the run as the whole crowd would.";
        return text;
    }
};

// Writes the one analysis in three shapes. The curve analysed is the file's or the well-mixed one
// of a network population; the network's own run only adds its sentence or JSON object at the end.
std::string FormatEquilibria(const Equilibria& equilibria, const std::vector<Crossing>& crossings, Format format, const Json& meta,
    const std::optional<NetworkComparison>& network = std::nullopt)
{
    // Only attracting cycles compete, by their top level, and the first one wins a tie. It stays
    // null when there are none. The CSV compares addresses with this pointer, so its loop must go
    // over the same vector by reference; a copy of a cycle would never match.
    const Cycle* highest = nullptr;
    for (const auto& cycle : equilibria.cycles)
        if (cycle.kind == CycleKind::Attracting && (!highest || cycle.Top() > highest->Top()))
            highest = &cycle;
    // A crossing can be a stretch where the curve runs along the diagonal: from 40 to 45 gives
    // "40-45", while equal ends give the single level.
    auto crossingLevel = [](const Crossing& crossing) {
        return crossing.from == crossing.to ? Decimal(crossing.from) : Decimal(crossing.from) + "-" + Decimal(crossing.to);
    };
    std::string text;
    switch (format) {
    case Format::Text: {
        for (const auto& cycle : equilibria.cycles) {
            const std::string basin = cycle.basin.empty() ? "none" : Ranges(cycle.basin, ',');
            text += Levels(cycle.levels, " ") + '\t' + CycleKindName(cycle.kind) + '\t' + basin + '\n';
        }
        text += "tipping boundaries\t" + (equilibria.tippingBoundaries.empty() ? std::string("none") : Levels(equilibria.tippingBoundaries, ",")) + '\n';
        // The critical mass is the optional and noCriticalMass the reason for its absence, so the
        // reason is read only when there is no number.
        text += "critical mass\t"
            + (equilibria.criticalMass ? std::to_string(*equilibria.criticalMass) : "none (" + equilibria.noCriticalMass + ")") + '\n';
        for (const auto& crossing : crossings)
            text += "crossing\t" + crossingLevel(crossing) + '\t' + CrossingKindName(crossing.kind) + '\n';
        if (network)
            text += "network\t" + network->Sentence() + '\n';
        return text;
    }
    case Format::Csv: {
        // The critical mass stands on the row of the highest attracting cycle.
        text += "cycle,period,kind,basin_size,basin,critical_mass\n";
        for (const auto& cycle : equilibria.cycles) {
            const std::string criticalMass = &cycle == highest && equilibria.criticalMass ? std::to_string(*equilibria.criticalMass) : "";
            // Levels and basin ranges are separated by spaces here, because a comma would split
            // them into further columns; the text format can use commas. Boundaries, crossings and
            // the network have no column.
            text += Levels(cycle.levels, " ") + ',' + std::to_string(cycle.Period()) + ',' + CycleKindName(cycle.kind) + ','
                + std::to_string(cycle.basin.size()) + ',' + Ranges(cycle.basin, ' ') + ',' + criticalMass + '\n';
        }
        return text;
    }
    case Format::Json: {
        Json document { { "meta", meta } };
        reports::AddAnalysis(document, equilibria, crossings, [](double level) { return Number(level); });
        if (network)
            document["network"] = Json { { "final", Number(network->run.Final()) }, { "steps", network->run.Steps() },
                { "period", network->run.period ? Json(*network->run.period) : Json(nullptr) }, { "start", Number(network->seedShare) },
                { "well_mixed_final", Number(network->wellMixedFinal) }, { "note", network->Sentence() } };
        return JsonDump(document) + '\n';
    }
    }
    return text;
}

class EquilibriaCommand : public DataCommand {
public:
    explicit EquilibriaCommand(CommandLine& line)
    {
        // Kept so that count() can tell after parsing whether --file was really on the command
        // line, which the file name alone need not show.
        m_fileOption = AddDataOptions(line, m_data);
        AddFormat(line, m_format);
        m_network.Add(line, false, false);
        AddSeed(line, m_seeds);
        line.AfterParsing([this] {
            m_network.Check();
            // A data file involves no random draw, so a seed there would have no effect and is
            // refused instead of ignored.
            if (!m_network.Given() && m_seeds.seed)
                throw CLI::ValidationError("--seed", "belongs to a network population: give --graph or --graph-file too");
            if (m_network.Given() && m_fileOption->count() > 0)
                throw CLI::ValidationError("--file", "give a data file or a network population (--graph or --graph-file), not both");
            if (m_network.Given() && m_format == Format::Csv)
                throw CLI::ValidationError("--format", "the CSV holds the cycles alone, without the network's run against the well-mixed one; give "
                                                       "--format text or json for a network population");
        });
    }

    // With a network population no data file is read, so the graph's description stands in for the
    // file name.
    std::string DataFileName() const override { return m_network.Given() ? m_network.GraphText() : m_data.file; }

    void Run() override
    {
        // Two separate ways to a curve: read from the data file, or worked out from the thresholds
        // of a drawn population. The analysis and the formatting after that are the same.
        if (!m_network.Given()) {
            const Loaded loaded = LoadCurve(m_data, m_format);
            Print(FormatEquilibria(FindEquilibria(loaded.curve), FindCrossings(loaded.curve), m_format, MetaJson(loaded.meta)));
            return;
        }
        // One draw of the population, the one `cascade --seed S` runs first.
        m_network.Prepare(1);
        const std::uint32_t seed = FirstSeed(m_seeds);
        TellSeeds(m_seeds, { seed });
        // One seed fixes the whole population: the thresholds, the held nodes and the order seed
        // are all taken from this object below. The graph is a reference into it, so it has to
        // outlive the run.
        const graph::Realisation made = graph::Realise(m_network.Population(), seed);
        const Adjacency& graph = made.Graph();
        // The seed share divides by the number of nodes, so an empty graph must be stopped before
        // that.
        if (graph.Nodes() == 0)
            throw std::runtime_error("the graph has no nodes");
        // The curve and the network run use the very same thresholds, so a difference between
        // their ends comes from who sees whom and not from another draw of people.
        const Curve curve = WellMixedCurve(made.thresholds);
        NetworkComparison network;
        NetworkRunSetup setup;
        setup.orderSeed = made.orderSeed;
        network.run = RunNetwork(graph, made.thresholds, made.held, {}, setup);
        network.seeds = m_network.Population().seeds.text;
        // The leading 100.0 makes the whole calculation floating point: 5 held nodes of 200 give
        // 2.5 %.
        network.seedShare = 100.0 * static_cast<double>(made.held.size()) / graph.Nodes();
        // A run starts below level 100, so a population with every node held starts its well-mixed
        // run at 99. Only the last level is kept, for the comparison with the network's end.
        network.wellMixedFinal = RunLevels(curve, std::min(network.seedShare, 99.0), RunLength { 0, true }).back();
        network.meta = Json { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "graph", m_network.GraphText() }, { "nodes", graph.Nodes() },
            { "edges", graph.Edges() }, { "seed", seed },
            { "rule", Json { { "entry", m_network.EntryText() }, { "exit", m_network.ExitText() }, { "seeds", network.seeds } } } };
        // The cycles and crossings describe the well-mixed curve even for a network population;
        // the graph itself appears only through the comparison passed last.
        Print(FormatEquilibria(FindEquilibria(curve), FindCrossings(curve), m_format, network.meta, network));
    }

private:
    const CLI::Option* m_fileOption = nullptr;
    NetworkOptions m_network;
    SeedOptions m_seeds;
};

}

// In the tent example of the help, everyone has entered above level 50 and the share not yet gone
// is about 2 × (100 − L). That meets the diagonal near 66 with a slope of -2, outside -1 to 1,
// hence unstable.
const CommandInfo equilibria {
    "equilibria",
    "every cycle of the map with its kind and basin, tipping boundaries, the critical mass",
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
    "CSV: cycle,period,kind,basin_size,basin,critical_mass.\n"
    "A network population instead of a file (--graph or --graph-file with --entry, --exit, --crowd,\n"
    "--seeds and --seed, as for cascade): the same report for the well-mixed reaction curve of the\n"
    "same thresholds (at each level the share of nodes with entry at most and exit above it: what\n"
    "these people would do if everyone saw everyone), then a line \"network\" (JSON: \"network\")\n"
    "that runs the graph from its seeds and says where it ends against the well-mixed run from the\n"
    "same share, and why they differ.",
    "tolvane-cli equilibria --file examples/cascade/stops/tolvane.txt",
    Define<EquilibriaCommand>,
};

}
