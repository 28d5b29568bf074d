/*
 * Reports what is wrong with a scan's options as CLI::ValidationError, blamed on the option it
 * comes from; ParseVaryText and FindScanPlanProblem do the parsing and judging.
 */
#include "ScanChecks.h"

#include "CommandLine.h"
#include "PlanOptions.h"

namespace tolvane::cli {

std::pair<std::string, ScanGrid> ParseVary(const std::string& text)
{
    std::string problem;
    std::optional<std::pair<std::string, ScanGrid>> vary = ParseVaryText(text, problem);
    if (!vary)
        throw CLI::ValidationError("--vary", problem);
    return std::move(*vary);
}

void CheckScanPlan(const ScanSetup& scan)
{
    // Indexed by the numeric value of ScanPlan::Part, so the order here must follow that enum's.
    static const char* const OptionNames[] = { "--members", "--entry0", "--exit0", "--entry1", "--exit1" };
    const auto option = [](ScanPlan::Part part) { return std::string(OptionNames[static_cast<int>(part)]); };
    if (const std::optional<ScanPlanProblem> problem = FindScanPlanProblem(scan, option))
        throw CLI::ValidationError(problem->part ? option(*problem->part) : std::string("--vary"), problem->why);
}

}
