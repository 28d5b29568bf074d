// tolvane-cli generate: a data file from a plan, random or the expected crowd.

#include "commands/Commands.h"

#include "Output.h"
#include "PlanOptions.h"
#include "Seeds.h"

#include "platform/core/FileOutput.h"

#include <array>

namespace tolvane::cli::commands {

namespace {

// Turns the command line into a PopulationPlan, has GeneratePopulation make the data file's text
// from it, and prints or writes that text. Options are first bound to strings with a check on
// each; after parsing they are converted into m_plan, and Run adds the seed last. The whole text
// exists before any output starts, so a failure while generating leaves an existing file as it
// was.
class GenerateCommand : public Command {
public:
    explicit GenerateCommand(CommandLine& line)
    {
        line.Add("--members", m_membersText, "N", "members (1 … " + std::to_string(MaxMembers) + ")")
            ->required()
            ->check(WholeNumber<std::int64_t>(1, MaxMembers));
        // The order entry, exit, entry, exit is shared by names, meanings, m_distributions and the
        // targets below. An odd index means an exit, and that flag goes to both the check and the
        // parser, so reordering one list alone would mix up the distributions.
        const char* names[] = { "--entry0", "--exit0", "--entry1", "--exit1" };
        const char* meanings[] = { "entry of data set 0 (default normal:40,15)", "exit of data set 0 (default never)",
            "entry of data set 1 (default normal:25,10)", "exit of data set 1 (default normal:60,15)" };
        for (std::size_t i = 0; i < m_distributions.size(); ++i)
            line.Add(names[i], m_distributions[i], "DIST", meanings[i])->check(DistributionText(i % 2 == 1));
        AddSeed(line, m_seeds);
        line.Add("--out", m_out, "FILE", "the file to write (default, or -: standard output)")->check(PathName());
        line.Flag("--force", m_force, "replace any existing file");
        AddVerbose(line, m_seeds);
        AddCrowd(line, m_crowd, Crowd::Random);
        line.AfterParsing([this] {
            // The result is used without a test because the option is required and its check has
            // already applied the same bounds, 1 to MaxMembers. Keep the two ranges equal.
            m_plan.members = *ParseWhole<std::int64_t>(m_membersText, 1, MaxMembers);
            Distribution* targets[] = { &m_plan.entry0, &m_plan.exit0, &m_plan.entry1, &m_plan.exit1 };
            // An option left out stays an empty string, and the plan then keeps the distribution
            // it was constructed with.
            for (std::size_t i = 0; i < m_distributions.size(); ++i)
                if (!m_distributions[i].empty())
                    *targets[i] = *ParseDistribution(m_distributions[i], i % 2 == 1);
        });
    }

    void Run() override
    {
        m_plan.seed = FirstSeed(m_seeds);
        TellSeeds(m_seeds, { static_cast<std::uint32_t>(m_plan.seed) });
        const std::string text = GeneratePopulation(m_plan, m_crowd);
        if (m_out.empty())
            Print(text);
        else
            WriteOutput(m_out, text, m_force ? Replace::Always : Replace::Never);
    }

private:
    std::string m_membersText;
    std::array<std::string, 4> m_distributions;
    SeedOptions m_seeds;
    std::string m_out;
    bool m_force = false;
    Crowd m_crowd = Crowd::Random;
    PopulationPlan m_plan;
};

}

const CommandInfo generate {
    "generate",
    "a data file of N members from a plan: random, or the expected crowd",
    "Writes a data file of N members with two data sets. DIST is normal:MEAN,SD,\n"
    "uniform:LOW,HIGH, ladder (0, 1, 2, … by member), const:V or, for an exit, never. Values are\n"
    "whole numbers, entries clamped to 0 … 100, exits to 0 … 999. --crowd quantile writes the\n"
    "expected crowd instead of a random one (see scan). The same seed gives the same\n"
    "file; without --seed the clock seeds it. An existing FILE is replaced only with --force,\n"
    "and never left half written; a folder, device or pipe is never replaced.",
    "tolvane-cli generate --members 200 --entry0 normal:35,12 --seed 1 --out tolvane.txt",
    Define<GenerateCommand>,
};

}
