/*
 * Runs many random networks at each value of a grid and sums up their final levels in one row per
 * value. CheckNetworkScan must have passed for the same setup first, because RunNetworkScan
 * dereferences the parsed texts without testing them. Both walk the same shard of the grid, and At
 * puts the value into the option texts for both. Within a value the repeats are shared among
 * threads, which are joined before the row is computed; rows therefore reach the caller in grid
 * order and on the calling thread.
 */
#include "NetworkScan.h"

#include "graph/Graph.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace tolvane::cli {

namespace {

struct AtValue {
    graph::Family family;
    Distribution entry;
    std::optional<Distribution> exit;
};

// Puts the value into the family, entry and exit texts and parses each in turn, stopping at the
// first that fails. `problem` may be null when the caller wants no reason; an empty exit text
// leaves `exit` unset.
std::optional<AtValue> At(const NetworkScanSetup& setup, double value, std::string* problem)
{
    AtValue at;
    const std::string familyText = SubstituteVariable(setup.family, setup.variable, value);
    const graph::FamilyText family = graph::ParseFamily(familyText);
    if (!family.family) {
        if (problem)
            *problem = "--graph " + familyText + ": " + family.problem;
        return std::nullopt;
    }
    at.family = *family.family;
    const std::string entryText = SubstituteVariable(setup.entry, setup.variable, value);
    const auto entry = ParseDistribution(entryText, false);
    if (!entry) {
        if (problem)
            *problem = "--entry0 " + entryText + " is no distribution";
        return std::nullopt;
    }
    at.entry = *entry;
    if (!setup.exit.empty()) {
        const std::string exitText = SubstituteVariable(setup.exit, setup.variable, value);
        const auto exit = ParseDistribution(exitText, true);
        if (!exit) {
            if (problem)
                *problem = "--exit0 " + exitText + " is no distribution";
            return std::nullopt;
        }
        at.exit = *exit;
    }
    return at;
}

double Quartile(const std::vector<double>& sorted, double p)
{
    // Interpolates linearly between the two nearest ranks: for 10, 20, 30, 40 and p = 0.25 the
    // position is 0.75, which gives 17.5. The vector must be sorted and not empty, since size() -
    // 1 would wrap.
    const double position = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // Keeps the upper rank inside the vector when p is 1 or there is a single value.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

bool Poisson(const graph::Family& family)
{
    return family.kind == graph::Family::Kind::ErdosRenyi || family.kind == graph::Family::Kind::ConfigPoisson;
}

}

std::optional<std::string> CheckNetworkScan(const NetworkScanSetup& setup)
{
    const std::int64_t count = setup.grid.Count();
    // Every value of the shard is tried before any run starts, as a text can be valid at one value
    // and not at another. Shard index 1 of 3 on a grid of 8 visits 1, 4 and 7.
    for (std::int64_t index = setup.shardIndex; index < count; index += setup.shardCount) {
        std::string problem;
        const auto at = At(setup, setup.grid.Value(index), &problem);
        if (!at)
            return "at " + setup.variable + " = " + ScanValueText(setup.grid.Value(index), false) + ": " + problem;
        if (setup.theory && !Poisson(at->family))
            return std::string("--theory is for Poisson degrees: --graph er:N,Z or config:N,poisson:Z");
        if (setup.theory && !EntryProbabilities(at->entry))
            return std::string("--theory takes normal, uniform or const entries");
        // The number of nodes can itself depend on the scanned variable, so counts are compared
        // with it at each value. A count equal to the number of nodes passes.
        if (setup.seeds.kind == NodeChoice::Kind::List || ((setup.seeds.kind == NodeChoice::Kind::Count || setup.seeds.kind == NodeChoice::Kind::TopDegree)
                                                                && setup.seeds.count > static_cast<std::uint64_t>(at->family.nodes))) {
            if (setup.seeds.kind != NodeChoice::Kind::List)
                return "at " + setup.variable + " = " + ScanValueText(setup.grid.Value(index), false) + ": --seeds " + setup.seeds.text + ": the graph has only "
                    + std::to_string(at->family.nodes) + " nodes";
        }
    }
    return std::nullopt;
}

void RunNetworkScan(const NetworkScanSetup& setup, const std::function<void(const NetworkRow&)>& row,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    const std::int64_t count = setup.grid.Count();
    // Counts the indices the loop below visits: with 10 values, shard index 1 and 4 shards they
    // are 1, 5 and 9, and (10 - 1 - 1) / 4 + 1 is 3. A shard that starts past the grid gets 0.
    const std::int64_t values = count > setup.shardIndex ? (count - setup.shardIndex - 1) / setup.shardCount + 1 : 0;
    const std::int64_t total = values * setup.repeats;
    std::int64_t done = 0;
    for (std::int64_t index = setup.shardIndex; index < count; index += setup.shardCount) {
        NetworkRow result;
        result.index = index;
        result.value = setup.grid.Value(index);
        const AtValue at = *At(setup, result.value, nullptr);
        // Sized before the threads start: each repeat writes only its own slot, so the results
        // need no lock.
        result.finals.assign(static_cast<std::size_t>(setup.repeats), 0);
        std::atomic<int> next { 0 };
        std::atomic<std::int64_t> finished { 0 };
        std::exception_ptr failure;
        std::mutex failureLock;
        // Each realisation on whichever thread takes it: the same numbers on
        // any number of threads.
        auto work = [&] {
            for (int repeat; (repeat = next.fetch_add(1)) < setup.repeats;) {
                try {
                    // The seed comes from the grid index and the repeat, not from the thread or
                    // the shard. Mixing in a different number for each step gives the graph,
                    // thresholds, held nodes and update order seeds of their own.
                    const std::uint64_t seed = CrowdSeed(setup.seed, index, repeat);
                    const Adjacency graph = graph::BuildFamily(at.family, Mix(seed, 1));
                    const NodeThresholds thresholds = DrawThresholds(graph.Nodes(), at.entry, at.exit, setup.crowd, Mix(seed, 2));
                    const std::vector<std::uint32_t> held = ChooseNodes(graph, setup.seeds, Mix(seed, 3), nullptr);
                    NetworkRunSetup run;
                    run.update = setup.update;
                    run.orderSeed = Mix(seed, 5);
                    result.finals[static_cast<std::size_t>(repeat)] = RunNetwork(graph, thresholds, held, {}, run).Final();
                } catch (...) {
                    // An exception leaving a thread would end the program, so the first one is
                    // kept for the caller. Moving `next` to the end stops further repeats from
                    // being taken; those under way still finish.
                    std::lock_guard lock(failureLock);
                    if (!failure)
                        failure = std::current_exception();
                    next = setup.repeats;
                }
                ++finished;
            }
        };
        std::vector<std::thread> workers;
        // Starts at 1 because the calling thread works too: 8 threads for 3 repeats start 2
        // workers.
        for (int t = 1; t < std::min(setup.threads, setup.repeats); ++t) {
            try {
                workers.emplace_back(work);
            } catch (const std::system_error&) {
                // If the system gives no more threads, those already running and the calling
                // thread share the repeats.
                break;
            }
        }
        std::thread reporter;
        std::atomic<bool> over { false };
        // With no workers progress is told only after each value. Otherwise it is called from this
        // extra thread, so the callback must not depend on the calling thread.
        if (progress && !workers.empty()) {
            reporter = std::thread([&] {
                while (!over) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    if (!over)
                        progress(done + finished.load(), total);
                }
            });
        }
        work();
        for (auto& worker : workers)
            worker.join();
        // The reporter is joined before `done` changes and before the final progress call: it
        // reads `done` without a lock, and the two calls must not overlap.
        over = true;
        if (reporter.joinable())
            reporter.join();
        // Rethrown only after all joins, since destroying a thread that is still joinable ends the
        // program.
        if (failure)
            std::rethrow_exception(failure);
        done += setup.repeats;
        if (progress)
            progress(done, total);

        std::vector<double>& finals = result.finals;
        // Quartile, front and back rely on this order. `repeats` must be at least 1, as it also
        // divides below.
        std::sort(finals.begin(), finals.end());
        result.realisations = setup.repeats;
        double sum = 0;
        int aboveHalf = 0, global = 0;
        for (double final : finals) {
            sum += final;
            // Strictly above: finals of 40, 50, 60 and 80 count 2, a share of 0.5.
            aboveHalf += final > 50;
            global += final > setup.global;
        }
        result.mean = sum / setup.repeats;
        result.min = finals.front();
        result.max = finals.back();
        result.q25 = Quartile(finals, 0.25);
        result.median = Quartile(finals, 0.5);
        result.q75 = Quartile(finals, 0.75);
        result.shareAboveHalf = static_cast<double>(aboveHalf) / setup.repeats;
        result.shareGlobal = static_cast<double>(global) / setup.repeats;
        if (setup.theory) {
            DegreeDistribution degrees;
            degrees.mean = at.family.a;
            // Seeds chosen other than by a fraction enter the theory as 0.
            const double fraction = setup.seeds.kind == NodeChoice::Kind::Fraction ? setup.seeds.fraction : 0;
            result.theory = CascadeTheoryOf(degrees, *EntryProbabilities(at.entry), fraction);
        }
        row(result);
    }
}

}
