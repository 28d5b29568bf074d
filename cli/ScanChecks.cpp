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

void CheckScanPlan(const ScanSetup& scan)
{
    static const char* const OptionNames[] = { "--members", "--entry0", "--exit0", "--entry1", "--exit1" };
    const auto option = [](ScanPlan::Part part) { return std::string(OptionNames[static_cast<int>(part)]); };
    if (const std::optional<ScanPlanProblem> problem = FindScanPlanProblem(scan, option))
        throw CLI::ValidationError(problem->part ? option(*problem->part) : std::string("--vary"), problem->why);
}

}
