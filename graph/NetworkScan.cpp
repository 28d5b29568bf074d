/*
 * Runs a network model at the grid values of one shard and hands a summary row for each to the
 * caller. The scan's texts hold a variable; at each value it is replaced and the texts are parsed
 * anew, by the same helper for the checks, the memory estimate and the runs. CheckNetworkScan has
 * to pass first, because the memory check and the run dereference parsed results without testing
 * them. Values are worked through one after another; the threads share out the repeats within a
 * value.
 */
#include "graph/NetworkScan.h"
#include "graph/GraphFiles.h"
#include "graph/Memory.h"

#include "graph/Realisation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>

namespace tolvane::graph {

namespace {

// The scan's settings with one value put in and parsed. For a count:K entry, `entryCount` is set
// and `entry` is merely a constant 0 standing in for it; for a count:K exit, `exit` stays empty
// and `exitCount` tells.
struct AtValue {
    std::optional<Family> family;  // none for a file's graph
    std::int64_t nodes = 0;
    Distribution entry;
    std::optional<Distribution> exit;
    std::optional<std::int32_t> entryCount, exitCount;  // count:K
    NodeChoice seeds;
    std::optional<NodeChoice> start;
    NetworkRunSetup rule;
};

// Stops at the first text that does not parse and returns nothing, with the reason in `problem`
// unless that is null. The same setup and value are parsed again by later callers, so a value that
// passed the check can be dereferenced there.
std::optional<AtValue> At(const NetworkScanSetup& setup, double value, std::string* problem)
{
    AtValue at;
    if (setup.file) {
        at.nodes = setup.file->graph.Nodes();
    } else {
        const std::string familyText = SubstituteVariable(setup.family, setup.variable, value);
        const FamilyText family = ParseFamily(familyText);
        if (!family.family) {
            if (problem)
                *problem = "--graph " + familyText + ": " + family.problem;
            return std::nullopt;
        }
        at.family = *family.family;
        at.nodes = at.family->nodes;
    }
    // The seeds and the start at the value.
    const std::string seedsText = SubstituteVariable(setup.seedsText, setup.variable, value);
    const auto seeds = ParseChoice(seedsText, false);
    if (!seeds) {
        if (problem)
            *problem = "--seeds " + seedsText + " is no choice of nodes";
        return std::nullopt;
    }
    at.seeds = *seeds;
    // The setup's rule is the base; an update text, where there is one, replaces its update and
    // share and leaves the rest.
    at.rule = setup.rule;
    if (!setup.updateText.empty()) {
        const std::string updateText = SubstituteVariable(setup.updateText, setup.variable, value);
        const auto update = ParseUpdate(updateText);
        if (!update) {
            if (problem)
                *problem = "--update " + updateText + " is no update: sync, async or partial:A with 0 < A ≤ 1";
            return std::nullopt;
        }
        at.rule.update = update->update;
        at.rule.share = update->share;
    }
    if (!setup.startText.empty()) {
        const std::string startText = SubstituteVariable(setup.startText, setup.variable, value);
        at.start = ParseChoice(startText, true);
        if (!at.start) {
            if (problem)
                *problem = "--start " + startText + " is no random:FRACTION";
            return std::nullopt;
        }
    }
    // A distribution's text at the value, a count of neighbours
    // (count:K, `count` set and a distribution of nobody returned), or why
    // it is neither.
    const auto distribution = [&](const std::string& text, bool exit, const char* option, std::optional<std::int32_t>& count) -> std::optional<Distribution> {
        const std::string atValue = SubstituteVariable(text, setup.variable, value);
        // The assignment also clears `count` when the text is no count. The constant 0 returned
        // for a count marks success, since an empty result means that the text could not be read.
        if ((count = ParseCount(atValue)))
            return Distribution { Distribution::Kind::Constant, 0 };
        const auto parsed = ParseDistribution(atValue, exit);
        if (!parsed && problem)
            *problem = std::string(option) + " " + atValue + " is no distribution" + (atValue.starts_with("count:") ? " nor a count of 0 … 1000000" : "");
        return parsed;
    };
    const auto entry = distribution(setup.entry.empty() ? "const:0" : setup.entry, false, "--entry0", at.entryCount);
    if (!entry)
        return std::nullopt;
    at.entry = *entry;
    if (!setup.exit.empty()) {
        at.exit = distribution(setup.exit, true, "--exit0", at.exitCount);
        if (!at.exit)
            return std::nullopt;
        if (at.exitCount)
            at.exit.reset();
    }
    return at;
}

// The theory's degrees at a value: the family's, or those of random graphs
// with a file's own degrees (an undirected file).
std::optional<DegreeDistribution> TheoryDegreesAt(const NetworkScanSetup& setup, const AtValue& at)
{
    if (at.family)
        return TheoryDegrees(*at.family);
    return TheoryDegrees(setup.file->graph);
}

}

// The cascade window applies where the scan varies the mean degree of a Poisson random graph and
// the entries stay fixed, so anything else gives nothing. With the variable z, "er:1000,z" and
// "config:1000,poisson:z" qualify, while "er:z,4" does not, as its text does not end in ",z".
std::optional<std::pair<double, double>> VariedWindow(const NetworkScanSetup& setup)
{
    if (!setup.theory || setup.file || setup.family.empty())
        return std::nullopt;
    const std::string& name = setup.variable;
    const std::string& family = setup.family;
    const auto endsWith = [&](const std::string& tail) { return family.size() >= tail.size() && family.compare(family.size() - tail.size(), tail.size(), tail) == 0; };
    const bool poissonMean = (family.rfind("er:", 0) == 0 && endsWith("," + name)) || (family.rfind("config:", 0) == 0 && endsWith(",poisson:" + name));
    const bool entryVaries = SubstituteVariable(setup.entry, name, 1) != setup.entry || SubstituteVariable(setup.entry, name, 2) != setup.entry;
    const auto entry = ParseDistribution(setup.entry, false);
    if (!poissonMean || entryVaries || !entry)
        return std::nullopt;
    const auto entries = EntryProbabilities(*entry);
    if (!entries)
        return std::nullopt;
    return CascadeWindow(*entries);
}

// Finds the variable by trial: a text mentions it if putting in 1 or 2 changes the text. False
// means that every value of the grid would run the same settings.
bool VariedSomewhere(const NetworkScanSetup& setup)
{
    const auto mentions = [&](const std::string& text) { return SubstituteVariable(text, setup.variable, 1) != text || SubstituteVariable(text, setup.variable, 2) != text; };
    return mentions(setup.family) || mentions(setup.entry) || mentions(setup.exit) || mentions(setup.seedsText) || mentions(setup.startText)
        || mentions(setup.updateText);
}

// Values whose texts do not parse are passed over, and INT64_MAX comes back when no value of the
// shard gives a graph.
std::int64_t SmallestGraph(const NetworkScanSetup& setup)
{
    std::int64_t smallest = INT64_MAX;
    // A shard takes every shardCount-th value from its own index: shard 1 of 3 on a grid of 8
    // takes 1, 4 and 7. The other loops over the grid step the same way, so what is checked is
    // what is run.
    for (std::int64_t index = setup.shardIndex; index < setup.grid.Count(); index += setup.shardCount)
        if (const auto at = At(setup, setup.grid.Value(index), nullptr))
            smallest = std::min<std::int64_t>(smallest, at->nodes);
    return smallest;
}

// Returns the first problem met at any value of this shard, or nothing when all can run. Other
// shards' values are not looked at.
std::optional<std::string> CheckNetworkScan(const NetworkScanSetup& setup)
{
    const std::int64_t count = setup.grid.Count();
    for (std::int64_t index = setup.shardIndex; index < count; index += setup.shardCount) {
        std::string problem;
        const auto at = At(setup, setup.grid.Value(index), &problem);
        if (!at)
            return "at " + setup.variable + " = " + ScanValueText(setup.grid.Value(index), false) + ": " + problem;
        if (setup.theory && !TheoryDegreesAt(setup, *at))
            return std::string(setup.file ? "--theory takes the degrees of an undirected graph file"
                                          : "--theory is for random graphs: --graph er:N,Z, regular:N,K, config:N,poisson:Z or config:N,powerlaw:G,KMIN,KMAX");
        // Needed beside the test of the entries below: a count leaves a constant 0 in `entry`,
        // which would pass there as a real distribution.
        if (setup.theory && at->entryCount)
            return std::string("--theory takes entries as shares of the neighbours, not count:K (a count is a share that differs by degree)");
        if (setup.theory && !setup.exit.empty())
            return std::string("--theory has no exits: the theory's cascades only grow, so it would not describe runs with --exit0");
        if (setup.theory && at->start)
            return std::string("--theory takes no --start: the theory's cascades grow from the seeds alone");
        if (setup.theory && !EntryProbabilities(at->entry))
            return std::string("--theory takes normal, uniform or const entries");
        const std::string where = "at " + setup.variable + " = " + ScanValueText(setup.grid.Value(index), false) + ": ";
        // As many seeds as nodes are allowed; one more is refused.
        if ((at->seeds.kind == NodeChoice::Kind::Count || at->seeds.kind == NodeChoice::Kind::TopDegree)
            && at->seeds.count > static_cast<std::uint64_t>(at->nodes))
            return where + "--seeds " + at->seeds.text + ": the graph has only " + std::to_string(at->nodes) + " nodes";
        if (at->seeds.kind == NodeChoice::Kind::List) {
            // A family's nodes are numbered 0 … N − 1 at every value; a
            // file's have their names.
            if (setup.file) {
                try {
                    // Called for the exception it throws on a list that does not fit the file; the
                    // nodes chosen are dropped.
                    ChooseNodes(setup.file->graph, at->seeds, 0, setup.file.get());
                } catch (const std::exception& failure) {
                    return where + failure.what();
                }
            } else if (const auto problem = ListProblem(at->seeds, static_cast<std::uint32_t>(std::min<std::int64_t>(at->nodes, UINT32_MAX)))) {
                return where + *problem;
            }
        }
    }
    return std::nullopt;
}

// Throws GraphMemoryError if the scan would not fit, so it belongs before the first run. It
// estimates the worst moment of the scan, not its total, since values follow one another.
void CheckNetworkScanMemory(const NetworkScanSetup& setup)
{
    // No more than `repeats` realisations of a value can be at work at once, so threads beyond
    // that cost nothing: 16 threads on 4 repeats count as 4.
    const int threads = std::min(setup.threads, setup.repeats);
    // A value's cycles are held until its row is written: runs that may
    // swing (exits, start nodes) may each keep a long one.
    if (setup.keepCycles && (!setup.exit.empty() || !setup.startText.empty()))
        CheckMemory(static_cast<std::uint64_t>(setup.repeats) * NetworkScanSetup::MaxKeptCycle * sizeof(double), "the cycles of " + std::to_string(setup.repeats) + " runs a value",
            "use fewer repeats, or leave out --cycles and --plot");
    if (setup.file) {
        // The file's graph is shared: each thread holds a run's state.
        CheckMemory(RunBytes(setup.file->graph.Nodes()) * static_cast<std::uint64_t>(threads),
            "runs on " + setup.filePath + " on " + std::to_string(threads) + " threads", "use fewer threads");
        return;
    }
    // Every thread holds one graph at a time; the largest graph counts.
    std::uint64_t largest = 0;
    double at = 0;
    for (std::int64_t index = setup.shardIndex; index < setup.grid.Count(); index += setup.shardCount) {
        const double value = setup.grid.Value(index);
        const std::uint64_t bytes = FamilyBytes(*At(setup, value, nullptr)->family);
        // Sizes are compared by bytes, not nodes, because the variable may change the degrees
        // instead. Among equals the first value stays, and it is the one the message names.
        if (bytes > largest) {
            largest = bytes;
            at = value;
        }
    }
    CheckMemory(largest * static_cast<std::uint64_t>(threads),
        "the graph " + SubstituteVariable(setup.family, setup.variable, at) + (threads > 1 ? " (on " + std::to_string(threads) + " threads)" : std::string()),
        threads > 1 ? "use fewer nodes or fewer threads" : "use fewer nodes");
}

// Calls `row` on the calling thread, in the order of the grid. `progress` may come from a second
// thread, but that thread is joined before this one reports, so the two calls do not overlap. An
// exception from a realisation ends the scan after the rows already given.
void RunNetworkScan(const NetworkScanSetup& setup, const std::function<void(const NetworkRow&)>& row,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    const std::int64_t count = setup.grid.Count();
    // Rounds up to count the shard's values: 10 values, shard 1 of 4, give (10 − 1 − 1) / 4 + 1 =
    // 3, namely 1, 5 and 9. A shard that starts beyond the grid has none.
    const std::int64_t values = count > setup.shardIndex ? (count - setup.shardIndex - 1) / setup.shardCount + 1 : 0;
    const std::int64_t total = values * setup.repeats;
    std::int64_t done = 0;
    for (std::int64_t index = setup.shardIndex; index < count; index += setup.shardCount) {
        NetworkRow result;
        result.index = index;
        result.value = setup.grid.Value(index);
        const AtValue at = *At(setup, result.value, nullptr);
        NetworkPopulation population;
        population.family = at.family;
        population.file = setup.file.get();
        population.entry = at.entry;
        population.exit = at.exit;
        population.entryCount = at.entryCount;
        population.exitCount = at.exitCount;
        // The population points into the setup's file rather than copying the column, so the file
        // must outlive the runs. A name the file lacks makes `at` throw.
        if (setup.file && !setup.entryFrom.empty())
            population.entryValues = &setup.file->nodeValues.at(setup.entryFrom);
        if (setup.file && !setup.exitFrom.empty())
            population.exitValues = &setup.file->nodeValues.at(setup.exitFrom);
        population.crowd = setup.crowd;
        population.seeds = at.seeds;
        population.start = at.start;
        std::atomic<std::int64_t> finished { 0 };
        std::thread reporter;
        std::atomic<bool> over { false };
        if (progress && std::min(setup.threads, setup.repeats) > 1) {
            // Without a thread of its own (the system gives none) the bar
            // moves only between values.
            try {
                // The thread captures locals by reference, which holds because it is joined before
                // they go. It reads `done` without a lock; that is sound because `done` changes
                // after the join.
                reporter = std::thread([&] {
                    while (!over) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        // Asked again after the sleep, as the runs may have ended meanwhile.
                        if (!over)
                            progress(done + finished.load(), total);
                    }
                });
            } catch (const std::system_error&) {
            }
        }
        // Each realisation on whichever thread takes it: the same numbers on
        // any number of threads.
        std::exception_ptr failure;
        std::vector<double> beyond;
        try {
            result.finals = *RealisationFinals(population, at.rule, setup.seed, result.value, setup.repeats, setup.threads, nullptr, &finished, &beyond,
                setup.keepCycles ? &result.cycles : nullptr);
            // Longer cycles are cut to the length that the memory check counted for a run.
            for (std::vector<double>& cycle : result.cycles)
                if (cycle.size() > NetworkScanSetup::MaxKeptCycle)
                    cycle.resize(NetworkScanSetup::MaxKeptCycle);
        } catch (...) {
            // Held until the reporter is joined: leaving the scope with a joinable std::thread
            // would end the program.
            failure = std::current_exception();
        }
        over = true;
        if (reporter.joinable())
            reporter.join();
        if (failure)
            std::rethrow_exception(failure);
        done += setup.repeats;
        if (progress)
            progress(done, total);

        std::vector<double>& finals = result.finals;
        // The row therefore carries its finals in ascending order, not in the order of the runs.
        std::sort(finals.begin(), finals.end());
        result.realisations = setup.repeats;
        const FinalsSummary summary = SummariseFinals(finals, at.nodes);
        result.mean = summary.mean;
        result.min = summary.min;
        result.max = summary.max;
        result.q25 = summary.q25;
        result.median = summary.median;
        result.q75 = summary.q75;
        result.shareAboveHalf = summary.shareAboveHalf;
        int global = 0;
        // Each cascade judged global adds 1, so 3 of 20 repeats give a share of 0.15.
        for (double joined : beyond)
            global += GlobalCascade(joined, setup.global);
        result.shareGlobal = static_cast<double>(global) / setup.repeats;
        if (setup.theory) {
            const DegreeDistribution degrees = *TheoryDegreesAt(setup, at);
            // Seeds given by count, degree or list enter the theory as a fraction of 0, even
            // though the runs do start from them.
            const double fraction = at.seeds.kind == NodeChoice::Kind::Fraction ? at.seeds.fraction : 0;
            result.theory = CascadeTheoryOf(degrees, *EntryProbabilities(at.entry), fraction);
        }
        row(result);
    }
}

}
