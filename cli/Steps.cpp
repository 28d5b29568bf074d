/*
 * Offers the two ways to set a run's length and stores the choice in RunLength after parsing,
 * refusing both together.
 */
#include "Steps.h"

#include <memory>
#include <string>

namespace tolvane::cli {

void AddSteps(CommandLine& line, RunLength& length)
{
    auto text = std::make_shared<std::string>();
    line.Add("--steps", *text, "N", "steps a run takes (1 … " + std::to_string(MaxSteps) + ", default 50)")->check(WholeNumber<int>(1, MaxSteps));
    line.Flag("--until-settled", length.untilSettled, "run until the run stands on its cycle, instead of the steps");
    line.AfterParsing([text, &length] {
        // Without --steps, the count already in RunLength stays.
        if (text->empty())
            return;
        // The option's check used the same range.
        length.steps = *ParseWhole<int>(*text, 1, MaxSteps);
        if (length.untilSettled)
            throw CLI::ValidationError("--steps and --until-settled", "a run until settled takes the steps it needs; give one or the other");
    });
}

}
