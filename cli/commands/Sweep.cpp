// tolvane-cli sweep: where the run from every start level ends.

#include "commands/Commands.h"

#include "DataOptions.h"
#include "Output.h"
#include "Steps.h"

#include "model/Analysis.h"

namespace tolvane::cli::commands {

namespace {

// Turns the rows into the whole output text. Each row's cycle is an index into equilibria.cycles,
// so rows and equilibria must come from the same computation.
std::string FormatSweep(const std::vector<SweepRow>& rows, const Equilibria& equilibria, Format format, const RunMeta& meta, bool withSteps)
{
    // A cycle's levels are joined by spaces and not by the field separator, so a cycle of several
    // levels such as "30 40" still fills one column.
    auto cycleOf = [&](const SweepRow& row) { return Levels(equilibria.cycles[row.cycle].levels, " "); };
    if (format == Format::Json) {
        Json sweep = Json::array();
        // JSON carries the steps of every row, whatever withSteps says, and gives the cycle as an
        // array instead of a joined text.
        for (const auto& row : rows)
            sweep.push_back(Json { { "start", row.start }, { "final", row.final }, { "cycle", equilibria.cycles[row.cycle].levels }, { "steps", row.steps } });
        return JsonDocument(meta, Json { { "sweep", sweep } });
    }
    // The header and the loop below test the same withSteps, so the number of names matches the
    // number of fields: 12,40,30 40,5 with steps and 12,40,30 40 without.
    std::string text = TableStart(format, withSteps ? "start,final,cycle,steps" : "start,final,cycle");
    const char separator = FieldSeparator(format);
    for (const auto& row : rows) {
        text += std::to_string(row.start) + separator + std::to_string(row.final) + separator + cycleOf(row);
        if (withSteps)
            text += separator + std::to_string(row.steps);
        text += '\n';
    }
    return text;
}

class SweepCommand : public DataCommand {
public:
    explicit SweepCommand(CommandLine& line)
    {
        AddDataOptions(line, m_data);
        AddFormat(line, m_format);
        AddSteps(line, m_length);
    }

    void Run() override
    {
        const Loaded loaded = LoadCurve(m_data, m_format, m_length.untilSettled ? std::nullopt : std::optional<int>(m_length.steps));
        // Found once and used twice: the sweep assigns each run to one of these cycles, and the
        // formatting looks the levels up again.
        const Equilibria equilibria = FindEquilibria(loaded.curve);
        // The steps column appears just for --until-settled; with a fixed length it would not tell
        // where the run settled.
        Print(FormatSweep(Sweep(loaded.curve, equilibria, m_length), equilibria, m_format, loaded.meta, m_length.untilSettled));
    }

private:
    RunLength m_length;
};

}

const CommandInfo sweep {
    "sweep",
    "for every start level, where its run ends and in which cycle",
    "For every start level 0 … 99: the level after 50 steps (what \"Final %\" shows for a start\n"
    "in [START, START + 1)) and the cycle the run ends in: lines START<TAB>FINAL<TAB>CYCLE. With\n"
    "--until-settled each run stops as soon as it stands on its cycle, FINAL is that level, and a\n"
    "fourth column STEPS tells how many steps it took.",
    "tolvane-cli sweep --file examples/tolvane.txt --data-set 1 --format csv",
    Define<SweepCommand>,
};

}
