#include "ScanChecks.h"

#include "CommandLine.h"
#include "PlanOptions.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tolvane::cli {

std::pair<std::string, ScanGrid> ParseVary(const std::string& text)
{
    // NAME=FROM:TO:STEP
    const auto equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const bool nameOk = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]))
        && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    std::vector<std::string> numbers;
    if (equals != std::string::npos) {
        const std::string rest = text.substr(equals + 1);
        for (std::size_t begin = 0; begin <= rest.size();) {
            const std::size_t end = std::min(rest.find(':', begin), rest.size());
            numbers.push_back(rest.substr(begin, end - begin));
            begin = end + 1;
        }
    }
    std::string inexact;
    const auto grid = numbers.size() == 3 ? ScanGrid::Parse(numbers[0], numbers[1], numbers[2], &inexact) : std::nullopt;
    if (!inexact.empty())
        throw CLI::ValidationError("--vary", inexact + ": '" + text + "'");
    if (!nameOk || !grid)
        throw CLI::ValidationError("--vary", "must be NAME=FROM:TO:STEP (S=0:40:0.01), not '" + text + "'");
    if (grid->stepUnits <= 0)
        throw CLI::ValidationError("--vary", "the step must be above 0, not " + numbers[2]);
    if (grid->toUnits < grid->fromUnits)
        throw CLI::ValidationError("--vary", "the range is empty: TO is below FROM");
    if ((grid->toUnits - grid->fromUnits) / grid->stepUnits >= MaxScanPoints)
        throw CLI::ValidationError("--vary", "more than 10 million points (in the whole grid, whatever --shard takes of it); take a larger step or split the range into several scans");
    return { name, *grid };
}


// Each part of the plan that does not hold the varied name must make
// sense as it stands, and is blamed by its own option; the others must
// make a population at every value of the grid.
void CheckScanPlan(const ScanSetup& scan)
{
    using Part = ScanPlan::Part;
    static const char* const OptionNames[] = { "--members", "--entry0", "--exit0", "--entry1", "--exit1" };
    const std::string& name = scan.plan.variable;
    std::vector<Part> varied;
    for (const Part part : { Part::Members, Part::Entry0, Part::Exit0, Part::Entry1, Part::Exit1 }) {
        if (scan.plan.Mentions(part)) {
            varied.push_back(part);
            continue;
        }
        const std::string option = OptionNames[static_cast<int>(part)];
        const std::string text = scan.plan.PartAt(part, 0);
        if (part == Part::Members) {
            if (!ParseWhole<std::int64_t>(text, 1, MaxMembers))
                throw CLI::ValidationError(option, "must be a whole number 1 … " + std::to_string(MaxMembers) + " or the varied name, not '" + text + "'");
        } else if (!ParseDistribution(text, part == Part::Exit0 || part == Part::Exit1)) {
            const bool exit = part == Part::Exit0 || part == Part::Exit1;
            throw CLI::ValidationError(option, "must be " + DistributionWords(exit) + " (SD not negative, LOW not above HIGH), not '" + text + "'");
        }
    }
    const bool membersVary = std::find(varied.begin(), varied.end(), Part::Members) != varied.end();
    if (membersVary && !scan.grid.Whole())
        throw CLI::ValidationError("--vary", "members vary in whole steps from a whole number");
    // Every value this shard computes, once, before the scan starts: the
    // varied parts only.
    const std::int64_t count = scan.grid.Count();
    for (std::int64_t index = scan.shardIndex; index < count; index += scan.shardCount) {
        const double value = scan.grid.Value(index);
        for (const Part part : varied) {
            const std::string text = scan.plan.PartAt(part, value);
            const bool good = part == Part::Members ? ParseWhole<std::int64_t>(text, 1, MaxMembers).has_value()
                                                    : ParseDistribution(text, part == Part::Exit0 || part == Part::Exit1).has_value();
            if (!good)
                throw CLI::ValidationError("--vary", "the plan makes no population at " + name + " = " + ScanValueText(value, membersVary) + ": "
                        + OptionNames[static_cast<int>(part)] + " " + text
                        + (part == Part::Members ? " (members must be a whole number 1 … 10000000)" : " (a negative spread, or LOW above HIGH)"));
        }
    }
}

}
