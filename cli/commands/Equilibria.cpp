// tolvane-cli equilibria: every cycle of the map with its kind and basin,
// tipping boundaries, the critical mass and the curve's crossings.

#include "commands/Commands.h"

#include "DataOptions.h"
#include "Output.h"

#include "model/Analysis.h"

namespace tolvane::cli::commands {

namespace {

std::string FormatEquilibria(const Equilibria& equilibria, const std::vector<Crossing>& crossings, Format format, const RunMeta& meta)
{
    const Cycle* highest = nullptr;
    for (const auto& cycle : equilibria.cycles)
        if (cycle.kind == CycleKind::Attracting && (!highest || cycle.Top() > highest->Top()))
            highest = &cycle;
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
        text += "critical mass\t"
            + (equilibria.criticalMass ? std::to_string(*equilibria.criticalMass) : "none (" + equilibria.noCriticalMass + ")") + '\n';
        for (const auto& crossing : crossings)
            text += "crossing\t" + crossingLevel(crossing) + '\t' + CrossingKindName(crossing.kind) + '\n';
        return text;
    }
    case Format::Csv: {
        // The critical mass stands on the row of the highest attracting cycle.
        text += "cycle,period,kind,basin_size,basin,critical_mass\n";
        for (const auto& cycle : equilibria.cycles) {
            const std::string criticalMass = &cycle == highest && equilibria.criticalMass ? std::to_string(*equilibria.criticalMass) : "";
            text += Levels(cycle.levels, " ") + ',' + std::to_string(cycle.Period()) + ',' + CycleKindName(cycle.kind) + ','
                + std::to_string(cycle.basin.size()) + ',' + Ranges(cycle.basin, ' ') + ',' + criticalMass + '\n';
        }
        return text;
    }
    case Format::Json: {
        Json cycles = Json::array();
        for (const auto& cycle : equilibria.cycles)
            cycles.push_back(Json { { "levels", cycle.levels }, { "period", cycle.Period() }, { "kind", CycleKindName(cycle.kind) }, { "basin", cycle.basin } });
        Json crossingList = Json::array();
        for (const auto& crossing : crossings)
            crossingList.push_back(Json { { "from", Number(crossing.from) }, { "to", Number(crossing.to) }, { "kind", CrossingKindName(crossing.kind) } });
        Json document { { "meta", MetaJson(meta) }, { "cycles", cycles }, { "tipping_boundaries", equilibria.tippingBoundaries } };
        if (equilibria.criticalMass) {
            document["critical_mass"] = *equilibria.criticalMass;
        } else {
            document["critical_mass"] = nullptr;
            document["no_critical_mass"] = equilibria.noCriticalMass;
        }
        document["crossings"] = crossingList;
        return JsonDump(document) + '\n';
    }
    }
    return text;
}

class EquilibriaCommand : public DataCommand {
public:
    explicit EquilibriaCommand(CommandLine& line)
    {
        AddDataOptions(line, m_data);
        AddFormat(line, m_format);
    }

    void Run() override
    {
        const Loaded loaded = LoadCurve(m_data, m_format);
        Print(FormatEquilibria(FindEquilibria(loaded.curve), FindCrossings(loaded.curve), m_format, loaded.meta));
    }

};

}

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
    "CSV: cycle,period,kind,basin_size,basin,critical_mass.",
    "tolvane-cli equilibria --file examples/cascade/stops/tolvane.txt",
    Define<EquilibriaCommand>,
};

}
