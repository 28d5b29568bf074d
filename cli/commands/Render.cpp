// tolvane-cli render: the window's charts as a PNG picture, drawn by
// tolvane-render so that the companion itself loads no Qt.

#include "commands/Commands.h"

#include "DataOptions.h"
#include "Drawing.h"
#include "Seeds.h"

#include "model/Simulation.h"
#include "platform/core/FileOutput.h"

namespace tolvane::cli::commands {

namespace {

// The help text, the option's check and the reading after parsing all take their upper limit from
// here, so a new limit needs changing in this one place only.
constexpr int MaxScale = 16;

// The constructor binds the options, the callback after parsing turns the texts into numbers, and
// Run does the work in one pass: load the curve, derive the run seeds, pass both to Draw, and
// write what comes back.
class RenderCommand : public Command {
public:
    explicit RenderCommand(CommandLine& line)
    {
        line.Add("--out", m_out, "FILE.png", "where the picture goes; - for standard output")->required()->check(PathName())->check(PngName(true));
        AddDataOptions(line, m_data);
        AddSeed(line, m_seeds);
        line.Add("--runs", m_runsText, "K", "Sim runs drawn (0 … " + std::to_string(MaxRuns) + ", default 1)")->check(WholeNumber<int>(0, MaxRuns));
        line.Add("--scale", m_scaleText, "S", "every pixel repeated S times (1 … " + std::to_string(MaxScale) + ", default 1)")
            ->check(WholeNumber<int>(1, MaxScale));
        line.Add("--chart", m_chart, "both|curve|series", "both charts (the default) or one of them")->check(OneOf({ "both", "curve", "series" }));
        line.Flag("--axes", m_axes, "tick numbers and axis titles around the charts");
        line.Flag("--force", m_force, "replace any existing file");
        AddVerbose(line, m_seeds);
        // Runs and scale stay text during parsing so that an empty string can mean "not given" and
        // leave the default 1 in the member. Dereferencing the result of ParseWhole without a test
        // relies on the option's check having used the same range.
        line.AfterParsing([this] {
            if (!m_runsText.empty())
                m_runs = *ParseWhole<int>(m_runsText, 0, MaxRuns);
            if (!m_scaleText.empty())
                m_scale = *ParseWhole<int>(m_scaleText, 1, MaxScale);
        });
    }

    void Run() override
    {
        const Loaded loaded = LoadCurve(m_data, Format::Text);
        const auto seeds = RunSeeds(FirstSeed(m_seeds), m_runs);
        TellSeeds(m_seeds, seeds);
        // Options come first and the seeds follow as bare numbers, one for each run. With --runs 3
        // --scale 2 the list is --scale 2 --chart both and then three seeds.
        std::vector<std::string> arguments { "--scale", std::to_string(m_scale), "--chart", m_chart };
        if (m_axes)
            arguments.push_back("--axes");
        for (std::uint32_t seed : seeds)
            arguments.push_back(std::to_string(seed));
        // Draw is evaluated as an argument, so the whole picture exists before WriteOutput is
        // entered; if drawing throws, the output is not touched by this call.
        WriteOutput(m_out, Draw(arguments, CurveText(loaded.curve)), m_force ? Replace::Always : Replace::IfPng);
    }

    std::string DataFileName() const override { return m_data.file; }

private:
    std::string m_out;
    DataOptions m_data;
    SeedOptions m_seeds;
    std::string m_runsText, m_scaleText;
    int m_runs = 1;
    int m_scale = 1;
    // "both", "curve" or "series", as the drawing program takes it.
    std::string m_chart = "both";
    bool m_axes = false;
    bool m_force = false;
};

}

const CommandInfo render {
    "render",
    "the window's charts after Curve and Sim runs, as a PNG picture",
    "The charts as the window shows them after Curve and K Sim runs (the first seeded N, the\n"
    "others from a well-mixed sequence derived from N; without --seed the clock seeds the first),\n"
    "time series above the curve, or one of them, scaled without smoothing. The seeds are kept in\n"
    "the PNG's text \"Seeds\" (and told on standard error with --verbose). --axes adds tick\n"
    "numbers and axis titles around the charts; without it the picture is the window's pixels.\n"
    "Needs no display. An existing FILE is replaced only if it is a PNG picture, any other file\n"
    "only with --force; a folder, device or pipe never.",
    "tolvane-cli render --file examples/tolvane.txt --seed 7 --runs 3 --scale 2 --out charts.png",
    Define<RenderCommand>,
};

}
