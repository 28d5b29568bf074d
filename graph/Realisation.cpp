/*
 * Makes realisations of a population, runs many of them on several threads and sums up how they
 * end. Realise provides the graph and Redraw everything drawn on top of it, each from its own part
 * of one seed. RealisationFinals gives each repeat a seed of its own and a slot of its own in the
 * results, so it does not matter which thread runs which repeat. SummariseFinals then takes those
 * finals once they are sorted, and PopulationTheory gives the theory to compare them with, where
 * it applies.
 */
#include "Realisation.h"
#include "graph/GraphFiles.h"

#include "model/Scan.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

namespace tolvane::graph {

Realisation Realise(const NetworkPopulation& population, std::uint64_t seed, const std::atomic<bool>* stop)
{
    Realisation made;
    if (population.family)
        made.built = BuildFamily(*population.family, Mix(seed, 1), stop);
    else
        made.fileGraph = &population.file->graph;
    Redraw(made, population, seed);
    return made;
}

// Keeps the graph and replaces all that is drawn on it, so one graph can serve several seeds. The
// graph must already be in `made`. The steps run from general to specific: drawn thresholds first,
// then values given for each node, then counts, each overwriting what came before.
void Redraw(Realisation& made, const NetworkPopulation& population, std::uint64_t seed)
{
    const Adjacency& graph = made.Graph();
    const GraphFile* file = population.file;
    made.thresholds = DrawThresholds(graph.Nodes(), population.entry, population.exit, population.crowd, Mix(seed, 2));
    if (population.entryValues)
        for (std::uint32_t node = 0; node < graph.Nodes(); ++node) {
            made.thresholds.entry[node] = EntryHundredths((*population.entryValues)[node]);
            // A drawn exit must still lie above the node's own entry.
            if (made.thresholds.exit[node] != NodeThresholds::NeverLeaves && made.thresholds.exit[node] <= made.thresholds.entry[node])
                made.thresholds.exit[node] = NodeThresholds::NeverLeaves;
        }
    // Runs after the entries are final, because ExitHundredths takes the node's own entry.
    if (population.exitValues)
        for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
            made.thresholds.exit[node] = ExitHundredths((*population.exitValues)[node], made.thresholds.entry[node]);
    // Counts of neighbours: the same for every node. An exit counted as the
    // entry is must lie above it; one in another unit than the entry's is
    // compared at each step, not here.
    if (population.entryCount) {
        made.thresholds.entryCounts = true;
        std::fill(made.thresholds.entry.begin(), made.thresholds.entry.end(), *population.entryCount);
    }
    if (population.exitCount) {
        made.thresholds.exitCounts = true;
        // With an entry of 3 neighbours, an exit of 3 becomes never and an exit of 4 stays.
        const bool never = population.entryCount && *population.exitCount <= *population.entryCount;
        std::fill(made.thresholds.exit.begin(), made.thresholds.exit.end(), never ? NodeThresholds::NeverLeaves : *population.exitCount);
    }
    made.held = ChooseNodes(graph, population.seeds, Mix(seed, 3), file);
    // `made` may carry the start nodes of an earlier draw, and these must not remain when the
    // population has none.
    made.start.clear();
    if (population.start)
        made.start = ChooseNodes(graph, *population.start, Mix(seed, 4), file);
    made.orderSeed = Mix(seed, 5);
}

// Gives the final level of each repeat in the order of repeats, not sorted. A failure in any
// thread is thrown again here, and a stop gives nothing at all, even if some repeats were done.
std::optional<std::vector<double>> RealisationFinals(const NetworkPopulation& population, const NetworkRunSetup& rule, std::uint64_t seed, double value,
    int repeats, int threads, const std::atomic<bool>* stop, std::atomic<std::int64_t>* finished, std::vector<double>* beyond,
    std::vector<std::vector<double>>* cycles)
{
    std::vector<double> finals(static_cast<std::size_t>(std::max(repeats, 0)), 0);
    if (beyond)
        beyond->assign(finals.size(), 0);
    if (cycles)
        cycles->assign(finals.size(), {});
    // The counter hands each repeat to exactly one thread, so the result vectors, sized
    // beforehand, are written without a lock.
    std::atomic<int> next { 0 };
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        for (int repeat; (repeat = next.fetch_add(1)) < repeats;) {
            if (stop && *stop)
                return;
            try {
                const Realisation made = Realise(population, CrowdSeed(seed, value, repeat), stop);
                // Only the rule's update, share, steps and settle limit are taken over; the order
                // seed is the realisation's own, and the stop flag is this call's.
                NetworkRunSetup run;
                run.update = rule.update;
                run.share = rule.share;
                run.steps = rule.steps;
                run.settleLimit = rule.settleLimit;
                run.orderSeed = made.orderSeed;
                run.stop = stop;
                std::vector<std::uint8_t> last;
                const NetworkRun ran = RunNetwork(made.Graph(), made.thresholds, made.held, made.start, run, nullptr, beyond ? &last : nullptr);
                finals[static_cast<std::size_t>(repeat)] = ran.Final();
                if (cycles) {
                    // A run without cycle levels is kept as its final level alone, so each
                    // finished repeat has at least one point.
                    std::vector<double> levels = ran.CycleLevels();
                    (*cycles)[static_cast<std::size_t>(repeat)] = levels.empty() ? std::vector<double> { ran.Final() } : std::move(levels);
                }
                if (beyond) {
                    // The nodes in at the end that were neither seeds nor start
                    // nodes, of the nodes that are not seeds.
                    for (std::uint32_t node : made.held)
                        last[node] = 0;
                    // Start nodes are taken out of the joined but stay among the others below. Of
                    // 100 nodes with 4 seeds, 24 joined nodes are 24 of 96, or 25 percent.
                    for (std::uint32_t node : made.start)
                        last[node] = 0;
                    std::uint64_t joined = 0;
                    for (std::uint8_t state : last)
                        joined += state != 0;
                    const std::uint64_t others = made.Graph().Nodes() - made.held.size();
                    (*beyond)[static_cast<std::size_t>(repeat)] = others == 0 ? 0 : 100.0 * static_cast<double>(joined) / static_cast<double>(others);
                }
            } catch (const GraphWorkStopped&) {
                return;
            } catch (...) {
                // Only the first failure is kept. Moving the counter to the end lets the other
                // threads finish the repeat they are on and take no more.
                std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next = repeats;
            }
            if (finished)
                ++*finished;
        }
    };
    // The calling thread works too, so one thread fewer is started, and no more than there are
    // repeats: 8 threads for 3 repeats start 2.
    std::vector<std::thread> workers = StartWorkers(std::min(threads, repeats) - 1, work);
    work();
    // The threads use this function's locals by reference, so all must have ended before `failure`
    // is read or the function returns.
    for (auto& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
    if (stop && *stop)
        return std::nullopt;
    return finals;
}

namespace {

// The q-quantile (q a multiple of ¼) of sorted node counts, in percent of
// `nodes`: computed in whole numbers and divided once.
double CountQuantile(const std::vector<std::int64_t>& counts, int quarters, std::int64_t nodes)
{
    // Needs at least one count. For counts 10, 20, 40, 80 of 100 nodes and one quarter, h4 is 3,
    // so low is 0 and part is 3: (1 × 10 + 3 × 20) × 100 / 400 = 17.5 percent.
    const std::int64_t h4 = static_cast<std::int64_t>(counts.size() - 1) * quarters;  // 4 × (n − 1) × q
    const std::size_t low = static_cast<std::size_t>(h4 / 4);
    const std::int64_t part = h4 % 4;
    // The limit matters for a single count, which has no neighbour above it; its part is then 0.
    const std::int64_t high = counts[std::min(low + 1, counts.size() - 1)];
    return static_cast<double>(100 * ((4 - part) * counts[low] + part * high)) / static_cast<double>(4 * nodes);
}

}

// The finals must be sorted ascending, as the minimum, the maximum and the quantiles are read by
// position. Without finals or nodes the summary keeps its initial values.
FinalsSummary SummariseFinals(const std::vector<double>& sortedFinals, std::int64_t nodes)
{
    FinalsSummary summary;
    if (sortedFinals.empty() || nodes <= 0)
        return summary;
    std::vector<std::int64_t> counts;
    counts.reserve(sortedFinals.size());
    std::int64_t sum = 0;
    std::int64_t aboveHalf = 0;
    for (double final : sortedFinals) {
        // Turns a percentage back into the whole number of nodes it came from: 37.5 percent of 8
        // nodes is 3. Sums of whole numbers gather no rounding error.
        counts.push_back(std::llround(final * static_cast<double>(nodes) / 100));
        sum += counts.back();
        // Exactly 50 percent does not count as above half.
        aboveHalf += final > 50;
    }
    const double runs = static_cast<double>(sortedFinals.size());
    summary.mean = static_cast<double>(100 * sum) / (static_cast<double>(nodes) * runs);
    summary.min = sortedFinals.front();
    summary.max = sortedFinals.back();
    summary.q25 = CountQuantile(counts, 1, nodes);
    summary.median = CountQuantile(counts, 2, nodes);
    summary.q75 = CountQuantile(counts, 3, nodes);
    summary.shareAboveHalf = static_cast<double>(aboveHalf) / runs;
    return summary;
}

std::int64_t NodesOf(const NetworkPopulation& population)
{
    if (population.family)
        return population.family->nodes;
    return population.file ? static_cast<std::int64_t>(population.file->graph.Nodes()) : 0;
}

// The family's numbers change meaning with its kind: `a` is the mean degree for Poisson graphs but
// the degree itself for regular ones, and a power law takes its bounds from `b` and `c`. Other
// kinds have no theory here.
std::optional<DegreeDistribution> TheoryDegrees(const graph::Family& family)
{
    DegreeDistribution degrees;
    switch (family.kind) {
    case Family::Kind::ErdosRenyi:
    case Family::Kind::ConfigPoisson:
        degrees.kind = DegreeDistribution::Kind::Poisson;
        degrees.mean = family.a;
        return degrees;
    case Family::Kind::Regular:
        degrees.kind = DegreeDistribution::Kind::Regular;
        degrees.regular = static_cast<int>(family.a);
        return degrees;
    case Family::Kind::ConfigPowerLaw:
        degrees.kind = DegreeDistribution::Kind::PowerLaw;
        degrees.gamma = family.gamma;
        degrees.low = static_cast<int>(family.b);
        degrees.high = static_cast<int>(family.c);
        return degrees;
    default:
        return std::nullopt;
    }
}

std::optional<DegreeDistribution> TheoryDegrees(const Adjacency& fileGraph)
{
    // A directed or empty graph gets no degree distribution, and so PopulationTheory gives nothing
    // for it.
    if (fileGraph.directed || fileGraph.Nodes() == 0)
        return std::nullopt;
    return DegreesOf(fileGraph);
}

std::optional<std::int32_t> ParseCount(std::string_view text)
{
    if (!text.starts_with("count:"))
        return std::nullopt;
    text.remove_prefix(6);
    std::int32_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // from_chars accepts a minus sign for a signed number and stops at a tail, so both are checked
    // here: count:2 gives 2, while count:, count:-1 and count:2x give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 0 || count > MaxCountThreshold)
        return std::nullopt;
    return count;
}

std::optional<CascadeTheory> PopulationTheory(const NetworkPopulation& population)
{
    // The theory takes entries in shares of the neighbours: a count is a
    // share that differs by degree.
    if (population.exit || population.exitCount || population.entryCount || population.start)
        return std::nullopt;
    const std::optional<std::vector<std::pair<int, double>>> entries = EntryProbabilities(population.entry);
    const std::optional<DegreeDistribution> degrees = population.family ? TheoryDegrees(*population.family)
        : population.file                                               ? TheoryDegrees(population.file->graph)
                                                                        : std::nullopt;
    if (!entries || !degrees)
        return std::nullopt;
    // Only a random fraction enters the theory as a share of seeds; seeds chosen by count, degree
    // or list are taken as a share of 0.
    const double share = population.seeds.kind == NodeChoice::Kind::Fraction ? population.seeds.fraction : 0;
    return CascadeTheoryOf(*degrees, *entries, share);
}

}
