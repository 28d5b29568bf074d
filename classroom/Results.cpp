/*
 * Works out a class's population from its answers, then answers questions about it. ComputeResults
 * fills parallel vectors, and a member's index in them is the number that ties and seeds use.
 * FateIn replays the finished run against one answer's thresholds, and CascadeIn runs the network
 * over the ties, so both need the vectors to keep one order and length.
 */
#include "classroom/Results.h"

#include "model/Analysis.h"
#include "model/MemberTable.h"
#include "model/Network.h"

#include <algorithm>
#include <map>
#include <set>

namespace tolvane::classroom {

Results ComputeResults(const std::vector<const Answer*>& members, double start)
{
    Results results;
    MemberTable table;
    std::map<std::string, std::uint32_t, std::less<>> numbers;
    for (const Answer* member : members) {
        const Answer& answer = *member;
        const int exit = answer.exit.value_or(NeverExits);
        results.entries.push_back(answer.entry);
        results.exits.push_back(exit);
        results.names.push_back(answer.name);
        // Empty names stay out of the lookup, so that no talk can match a member without a name.
        if (!answer.name.empty())
            numbers[answer.name] = static_cast<std::uint32_t>(results.names.size() - 1);
        table.Add(answer.entry, exit);
    }
    if (results.entries.empty())
        return results;
    BuildReactionCurve(table, results.curve);
    results.run = ShownRun(results.curve, start, 0);
    // Ties by the names as they stand now; a name no longer anyone's is dropped.
    std::set<std::pair<std::uint32_t, std::uint32_t>> ties;
    // One index serves both vectors, as the loop above pushed one name per member.
    for (std::uint32_t member = 0; member < results.names.size(); ++member) {
        for (const std::string& talk : members[member]->talks) {
            const auto other = numbers.find(talk);
            if (other == numbers.end() || other->second == member)
                continue;
            // Members 5 and 2 naming each other both give (2, 5), which the set keeps once.
            ties.insert({ std::min(member, other->second), std::max(member, other->second) });
        }
    }
    results.ties.assign(ties.begin(), ties.end());
    return results;
}

Fate FateIn(const Results& results, const Answer* answer)
{
    Fate fate;
    if (!answer)
        return fate;
    fate.answered = true;
    const auto members = static_cast<std::int64_t>(results.entries.size());
    const int entry = answer->entry;
    const int exit = answer->exit.value_or(NeverExits);
    // At step t the member takes part when the level of step t − 1, cut to
    // a whole percent, is at least the entry and below the exit: the rule
    // the reaction curve counts.
    const auto takesPart = [&](double level) {
        // The cast cuts, it does not round: a level of 58.9 counts as 58, so an entry of 59 is not
        // reached.
        const int whole = static_cast<int>(level);
        return entry <= whole && whole < exit;
    };
    // The run's first level is the start, not a step; an empty run gives -1 and skips the loop.
    const int steps = static_cast<int>(results.run.size()) - 1;
    for (int step = 1; step <= steps; ++step) {
        const bool in = takesPart(results.run[static_cast<std::size_t>(step - 1)]);
        if (in && !fate.joined)
            fate.joined = step;
        // Set once, at the first absence after joining. A student who comes back keeps it, and
        // `atEnd` tells of the return.
        if (!in && fate.joined && !fate.left)
            fate.left = step;
    }
    fate.atEnd = steps > 0 && takesPart(results.run[static_cast<std::size_t>(steps - 1)]);
    if (!fate.joined && steps > 0) {
        // Those taking part at the last step, and how many more would make a
        // level of at least the entry: 100·(c + k) ≥ entry·members.
        const int last = static_cast<int>(results.run[static_cast<std::size_t>(steps - 1)]);
        std::int64_t taking = 0;
        for (std::size_t m = 0; m < results.entries.size(); ++m)
            taking += results.entries[m] <= last && last < results.exits[m];
        // Rounded up: an entry of 30 among 25 members is 750, and (750 + 99) / 100 gives 8.
        const std::int64_t needed = (static_cast<std::int64_t>(entry) * members + 99) / 100;
        const std::int64_t more = needed - taking;
        // Enough take part already, so the entry was met and the exit kept the student out.
        // Otherwise, with 5 of 25 taking part and 8 needed, `more` is 3, within the 19 others
        // left.
        if (more <= 0)
            fate.more = 0;
        else if (more <= members - 1 - taking)
            fate.more = static_cast<int>(more);
    }
    return fate;
}

std::optional<CascadeResult> CascadeIn(const Results& results, const std::vector<std::uint32_t>& seeds)
{
    if (results.entries.empty())
        return std::nullopt;
    const auto nodes = static_cast<std::uint32_t>(results.entries.size());
    for (const std::uint32_t seed : seeds)
        if (seed >= nodes)
            return std::nullopt;
    const Adjacency graph = BuildAdjacency(nodes, false, [&](const auto& edge) {
        for (const auto& [from, to] : results.ties)
            edge(from, to);
    });
    NodeThresholds thresholds;
    for (std::uint32_t node = 0; node < nodes; ++node) {
        // Thresholds are scaled by 100, an entry of 30 becoming 3000; an exit above 100 becomes
        // NeverLeaves instead.
        thresholds.entry.push_back(results.entries[node] * 100);
        const int exit = results.exits[node];
        thresholds.exit.push_back(exit > 100 ? NodeThresholds::NeverLeaves : exit * 100);
    }
    CascadeResult cascade;
    NetworkRunSetup setup;
    setup.settleLimit = 1000;
    const NetworkRun run = RunNetwork(graph, thresholds, seeds, {}, setup, &cascade.firstStep, &cascade.finalState);
    cascade.levels = run.levels;
    return cascade;
}

}
