// tolvane-cli: reproducible runs, analyses and pictures of the participation model.

#include "FileOutput.h"
#include "Options.h"
#include "Output.h"
#include "Render.h"

#include "model/Analysis.h"
#include "model/MemberFile.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"
#include "model/Simulation.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorText.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

using namespace tolvane;
using namespace tolvane::cli;

namespace {

Curve LoadCurve(const Options& options)
{
    Curve curve {};
    BuildReactionCurve(LoadMembersFrom(options.file, options.dataSet), curve);
    return curve;
}

void Print(const std::string& text)
{
    WriteStandardOutput(text);
}

void Run(const Options& options)
{
    switch (options.command) {
    case Command::Help:
        Print(HelpText(options.helpTopic));
        return;
    case Command::Version:
        Print("tolvane-cli " TOLVANE_VERSION "\n");
        return;
    case Command::Curve:
        Print(FormatCurve(LoadCurve(options), options.format));
        return;
    case Command::Sim: {
        const Curve curve = LoadCurve(options);
        const std::uint32_t seed = options.seed ? *options.seed : ClockSeed();
        Print(FormatRun(RunSimulation(curve, seed), seed, options.format));
        return;
    }
    case Command::Equilibria:
        Print(FormatEquilibria(FindEquilibria(LoadCurve(options)), options.format));
        return;
    case Command::Sweep: {
        const Curve curve = LoadCurve(options);
        const Equilibria equilibria = FindEquilibria(curve);
        Print(FormatSweep(Sweep(curve, equilibria), equilibria, options.format));
        return;
    }
    case Command::Render:
        RenderCharts(LoadCurve(options), options.seed ? *options.seed : ClockSeed(), options);
        return;
    case Command::Generate: {
        PopulationPlan plan = options.population;
        plan.seed = options.seed ? *options.seed : ClockSeed();
        const std::string text = GeneratePopulation(plan);
        if (options.out.empty())
            Print(text);
        else
            WriteOutput(options.out, text, options.force ? Replace::Always : Replace::Never);
        return;
    }
    }
}

}

int main(int argc, char** argv)
{
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tolvane-cli: %s; %s\n", Printable(error.what()).c_str(), UsageLine(error.command).c_str());
        return 2;
    }
    try {
        Run(options);
        CloseStandardOutput();
        return 0;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", ErrorReportText(OutOfMemoryMessage).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", Printable(ErrorReportText(error.what())).c_str());
    }
    return 1;
}
