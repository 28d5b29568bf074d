/*
 * Turns the texts of a scan's plan into a population plan at one value, by replacing the fields
 * that equal the variable and parsing the result. PartAt, At and Mentions all go through
 * Substituted, so they agree on where the variable stands. FindScanPlanProblem applies the same
 * tests as At to each value of the shard, and has to run before a scan, because the scan uses the
 * result of At without looking whether there is one. The caller's name function serves only its
 * messages.
 */
#include "Scan.h"

#include "Decimal.h"
#include "Errors.h"

#include <charconv>
#include <cmath>
#include <system_error>

// A scan's plan: the varied name put in place of a number, and the checks
// of a plan at every value of its grid.

namespace tolvane {

namespace {

// `text` with every field (between ':' and ',') that equals `name` replaced.
std::string Substituted(const std::string& text, const std::string& name, const std::string& value)
{
    // Compares whole fields: "normal:25,S" splits into normal, 25 and S, and with S at 3 becomes
    // "normal:25,3". A longer word that merely contains the name is left alone.
    std::string result;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(":,", begin), text.size());
        const std::string field = text.substr(begin, end - begin);
        result += field == name ? value : field;
        if (end == text.size())
            break;
        // Separators are copied as they stand, so a text without the name comes back unchanged,
        // which Mentions relies on.
        result += text[end];
        begin = end + 1;
    }
    return result;
}

}

namespace {

// A value as it stands in a plan's text: a whole number in digits, any
// other in the shortest form that reads back exactly.
std::string PlanNumber(double value)
{
    // Below 1e15 a whole double is exact and fits a long long, so the cast loses nothing. Negative
    // zero passes too and comes out as "0".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        // to_chars writes no terminating zero, so the end of the text must come from its result.
        return std::string(text, result.ptr);
    }
    return ShortestDecimal(value);
}

}

std::string SubstituteVariable(const std::string& text, const std::string& variable, double value)
{
    return Substituted(text, variable, PlanNumber(value));
}

std::string ScanPlan::PartAt(Part part, double value) const
{
    // Members is 0 in the enum and the distributions follow from 1, so the order of Part must stay
    // that of the `distributions` array.
    const std::string& text = part == Part::Members ? members : distributions[static_cast<std::size_t>(part) - 1];
    return Substituted(text, variable, PlanNumber(value));
}

// Parses the parts in the order of Part and stops at the first that fails. The plan's seed is not
// set here; SettleRandomCrowds sets it for each crowd.
std::optional<PopulationPlan> ScanPlan::At(double value, Part* failed) const
{
    auto fail = [&](Part part) -> std::optional<PopulationPlan> {
        if (failed)
            *failed = part;
        return std::nullopt;
    };
    PopulationPlan plan;
    const std::string members = PartAt(Part::Members, value);
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(members.data(), members.data() + members.size(), count);
    // from_chars stops quietly at the first character it cannot use, so "100.5" would read as 100
    // if the end were not checked.
    if (error != std::errc() || end != members.data() + members.size() || count < 1 || count > MaxMembers)
        return fail(Part::Members);
    plan.members = count;
    // Same order as `distributions`: entry, exit, entry, exit. That is why an odd i marks an exit
    // text for ParseDistribution.
    Distribution* targets[] = { &plan.entry0, &plan.exit0, &plan.entry1, &plan.exit1 };
    for (std::size_t i = 0; i < distributions.size(); ++i) {
        const auto part = static_cast<Part>(i + 1);
        const auto parsed = ParseDistribution(PartAt(part, value), i % 2 == 1);
        if (!parsed)
            return fail(part);
        *targets[i] = *parsed;
    }
    return plan;
}

bool ScanPlan::Mentions(Part part) const
{
    const std::string& text = part == Part::Members ? members : distributions[static_cast<std::size_t>(part) - 1];
    // The replacement is a control character, which no name accepted by ParseVaryText can equal,
    // so the text changes exactly when some field is the variable.
    return Substituted(text, variable, "\x01") != text;
}

bool ScanPlan::Mentions() const
{
    for (const Part part : { Part::Members, Part::Entry0, Part::Exit0, Part::Entry1, Part::Exit1 })
        if (Mentions(part))
            return true;
    return false;
}

namespace {

// A member count as the user writes it: decimal digits, 1 … MaxMembers.
bool MemberCount(const std::string& text)
{
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // A run of digits too long for 64 bits makes from_chars report an error, not a wrapped count.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && error == std::errc() && end == text.data() + text.size()
        && count >= 1 && count <= MaxMembers;
}

}

// Checks the parts without the variable once, then the others at each value of the shard, and
// returns the first problem it meets. The second pass parses each varied part anew for every
// value, so its cost grows with the grid.
std::optional<ScanPlanProblem> FindScanPlanProblem(const ScanSetup& scan, const std::function<std::string(ScanPlan::Part)>& name)
{
    using Part = ScanPlan::Part;
    const auto isExit = [](Part part) { return part == Part::Exit0 || part == Part::Exit1; };
    // Must accept just what At accepts; if it were looser, a scan could meet a value with no plan.
    const auto good = [&](Part part, const std::string& text) {
        return part == Part::Members ? MemberCount(text) : ParseDistribution(text, isExit(part)).has_value();
    };
    std::vector<Part> varied;
    for (const Part part : { Part::Members, Part::Entry0, Part::Exit0, Part::Entry1, Part::Exit1 }) {
        if (scan.plan.Mentions(part)) {
            varied.push_back(part);
            continue;
        }
        // The value 0 has no effect, as this part does not hold the variable.
        const std::string text = scan.plan.PartAt(part, 0);
        if (good(part, text))
            continue;
        if (part == Part::Members)
            return ScanPlanProblem { part, "must be a whole number 1 … " + std::to_string(MaxMembers) + " or the varied name, not '" + text + "'" };
        return ScanPlanProblem { part, "must be " + DistributionWords(isExit(part)) + " (SD not negative, LOW not above HIGH), not '" + text + "'" };
    }
    const bool membersVary = std::find(varied.begin(), varied.end(), Part::Members) != varied.end();
    // Refuses a grid such as 100:200:0.5 (stepUnits 5, unit 10) at once, with a plainer reason
    // than a failure at 100.5 would give.
    if (membersVary && !scan.grid.Whole())
        return ScanPlanProblem { std::nullopt, "members vary in whole steps from a whole number" };
    const std::int64_t count = scan.grid.Count();
    // Walks the same indices as RunBlocks, so a bad value in another shard is not reported here.
    // shardCount must be at least 1 for the loop to advance.
    for (std::int64_t index = scan.shardIndex; index < count; index += scan.shardCount) {
        const double value = scan.grid.Value(index);
        for (const Part part : varied) {
            const std::string text = scan.plan.PartAt(part, value);
            if (!good(part, text))
                return ScanPlanProblem { std::nullopt, "the plan makes no population at " + scan.plan.variable + " = " + ScanValueText(value, membersVary) + ": " + name(part) + " " + text + (part == Part::Members ? " (members must be a whole number 1 … 10000000)" : " (a negative spread, or LOW above HIGH)") };
        }
    }
    return std::nullopt;
}

std::string ScanValueText(double value, bool memberCount)
{
    // Uses the same digits that PartAt puts into the plan's text, so a message shows the count
    // just as the plan reads it.
    if (memberCount)
        return PlanNumber(value);
    // A grid's value as a decimal is written, never in exponent form: 0.0005
    // beside 0.001, not 5e-04 (the shortest fixed text that reads back).
    return ShortestFixedDecimal(value);
}

}
