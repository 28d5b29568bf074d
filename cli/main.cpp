// tolvane-cli: reproducible runs, analyses and pictures of the participation model.

#include "Checksum.h"
#include "platform/core/FileOutput.h"
#include "Options.h"
#include "Output.h"
#include "Render.h"
#include "ScanCommand.h"

#include "model/Analysis.h"
#include "model/Errors.h"
#include "model/MemberFile.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"
#include "model/Simulation.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorText.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

using namespace tolvane;
using namespace tolvane::cli;

namespace {

// The curve of the chosen data set, and what a JSON output says of it.
struct Loaded {
    Curve curve {};
    RunMeta meta;
};

void Warn(const std::string& text)
{
    std::fprintf(stderr, "tolvane-cli: warning: %s\n", Printable(text).c_str());
}

Loaded Load(const Options& options)
{
    // Only JSON names the file's checksum; the others need not read it twice.
    Sha256 checksum;
    const MemberTable members = options.format == Format::Json
        ? LoadMembersFrom(options.file, options.dataSet, [&](std::string_view bytes) { checksum.Add(bytes); })
        : LoadMembersFrom(options.file, options.dataSet);
    if (members.BlankRecordLine)
        Warn("line " + std::to_string(*members.BlankRecordLine)
            + " holds only blanks after the last record; the reading rules count it as a member who always takes part");
    // The curve is a share of the members: with none, there is nothing to share.
    if (members.MemberCount() == 0)
        throw Error("data set " + std::to_string(options.dataSet) + " of " + options.file
            + " has no members (every row's entry is above 100, or there are no rows)");
    Loaded loaded;
    BuildReactionCurve(members, loaded.curve);
    loaded.meta = RunMeta { options.file, options.format == Format::Json ? checksum.Hex() : std::string(), options.dataSet, members.MemberCount(), members.RowCount, {}, options.steps };
    if (options.untilSettled)
        loaded.meta.steps.reset();
    return loaded;
}

std::uint32_t FirstSeed(const Options& options)
{
    return options.seed ? *options.seed : ClockSeed();
}

void TellSeeds(const Options& options, const std::vector<std::uint32_t>& seeds)
{
    if (!options.verbose || seeds.empty())
        return;
    std::string text = seeds.size() == 1 ? "seed" : "seeds";
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        text += i == 0 ? ' ' : ',';
        text += std::to_string(seeds[i]);
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void Print(std::string_view text)
{
    WriteStandardOutput(text);
}

void Simulate(const Options& options)
{
    Loaded loaded = Load(options);
    const RunLength length { options.steps, options.untilSettled };
    if (!options.start) {
        loaded.meta.seeds = RunSeeds(FirstSeed(options), options.runs);
        TellSeeds(options, loaded.meta.seeds);
    }
    // Level by level, written as it is made: memory holds no run.
    const RunLayout layout = options.runs > 1 ? RunLayout::Several : RunLayout::Single;
    RunWriter writer(layout, options.format, loaded.meta, options.meta, options.start, Print);
    auto run = [&](std::optional<std::uint32_t> seed, double start) {
        writer.BeginRun(seed, start);
        ForEachRunLevel(loaded.curve, start, length, [&](double level) { writer.Level(level); });
        writer.EndRun();
    };
    if (options.start) {
        run(std::nullopt, *options.start);
    } else {
        for (std::uint32_t seed : loaded.meta.seeds)
            run(seed, StartLevel(seed));
    }
    writer.Finish();
}

// Exit status 1 when a data set cannot be read, with the reader's own message.
void Check(const Options& options)
{
    const FileDiagnosis diagnosis = DiagnoseFile(options.file);
    Print(FormatCheck(diagnosis, options.file, options.format));
    if (diagnosis.numberFormat)
        throw InOutError(InOutError::Cause::NumberFormat);
    for (const auto& set : diagnosis.dataSets)
        if (!set.negativeEntryLines.empty())
            throw NegativeThresholdError(set.negativeEntryLines.front());
}

void Execute(const Options& options)
{
    switch (options.command) {
    case Command::Help:
        Print(HelpText(options.helpTopic));
        return;
    case Command::Version:
        Print("tolvane-cli " TOLVANE_VERSION "\n");
        return;
    case Command::Curve: {
        const Loaded loaded = Load(options);
        Print(FormatCurve(loaded.curve, options.format, loaded.meta));
        return;
    }
    case Command::Sim:
        Simulate(options);
        return;
    case Command::Equilibria: {
        const Loaded loaded = Load(options);
        Print(FormatEquilibria(FindEquilibria(loaded.curve), FindCrossings(loaded.curve), options.format, loaded.meta));
        return;
    }
    case Command::Sweep: {
        const Loaded loaded = Load(options);
        const Equilibria equilibria = FindEquilibria(loaded.curve);
        const auto rows = Sweep(loaded.curve, equilibria, RunLength { options.steps, options.untilSettled });
        Print(FormatSweep(rows, equilibria, options.format, loaded.meta, options.untilSettled));
        return;
    }
    case Command::Render: {
        const Loaded loaded = Load(options);
        const auto seeds = RunSeeds(FirstSeed(options), options.runs);
        TellSeeds(options, seeds);
        RenderCharts(loaded.curve, seeds, options);
        return;
    }
    case Command::Generate: {
        PopulationPlan plan = options.population;
        plan.seed = FirstSeed(options);
        TellSeeds(options, { static_cast<std::uint32_t>(plan.seed) });
        const std::string text = GeneratePopulation(plan, options.crowd);
        if (options.out.empty())
            Print(text);
        else
            WriteOutput(options.out, text, options.force ? Replace::Always : Replace::Never);
        return;
    }
    case Command::Check:
        Check(options);
        return;
    case Command::Scan:
        RunScanCommand(options);
        return;
    }
}

}

int main(int argc, char** argv)
{
    // Past a file-size limit, a write fails and says so (status 1) instead
    // of the signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tolvane-cli: %s; %s\n", Printable(error.what()).c_str(), UsageLine(error.command).c_str());
        return 2;
    }
    try {
        Execute(options);
        CloseStandardOutput();
        return 0;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", ErrorReportText(OutOfMemoryMessage).c_str());
    } catch (const InOutError& error) {
        std::fflush(stdout);
        // 32 is also a broken pipe's number: say what it means here.
        const std::string message = error.Number() == InOutError::LockedForWriting
            ? std::string(error.what()) + ": the file is locked by another program that is writing to it"
            : std::string(error.what());
        std::fprintf(stderr, "%s\n", Printable(ErrorReportText(message)).c_str());
    } catch (const std::exception& error) {
        // What was printed before the failure (a diagnosis) still goes out.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", Printable(ErrorReportText(error.what())).c_str());
    }
    return 1;
}
