/*
 * Reruns experiments from the literature on threshold models and holds each number against a range
 * that is exact, statistical or only a direction. One function per result builds its populations,
 * runs them and returns a Reproduction with its setup, checks and, when asked, figures; a table at
 * the end ties these functions to names and sources. The costly network runs go through Unit,
 * which numbers them in the order they are asked for, so that shards can share the work and a
 * replay can put it together. That order must therefore be the same in each shard and in the
 * replay, with the same quick and figures settings. The runs' seeds come from the run's seed, a
 * point number and the repeat, so each setup within a result has a point number of its own.
 */
#include "PublishedResults.h"

#include "graph/Families.h"
#include "graph/NodeChoice.h"
#include "graph/Realisation.h"
#include "model/Analysis.h"
#include "model/Decimal.h"
#include "model/MemberTable.h"
#include "model/Network.h"
#include "model/Parallel.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"
#include "model/Theory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace tolvane::results {

bool Reproduction::Passes() const
{
    // A result without checks passes, as all_of is true of an empty list.
    return std::all_of(checks.begin(), checks.end(), [](const Check& check) { return check.Passes(); });
}

namespace {

// A costly piece of a result: computed here, or skipped by a shard that does
// not hold it (an empty list), or taken back from the shard that did.
std::vector<double> Unit(const Run& run, const std::function<std::vector<double>()>& compute)
{
    // Without units nothing is numbered or kept: the piece is simply computed.
    if (!run.units)
        return compute();
    Units& units = *run.units;
    // The number is the count of calls so far, not anything about the piece itself. A call added,
    // dropped or moved in a result function shifts the numbers after it, and pieces already kept
    // would be handed to the wrong callers.
    const int index = units.asked++;
    if (units.replay) {
        // Noted before the lookup, so that it names the piece last asked for even when that one is
        // missing and the exception below is thrown.
        units.taken = index;
        const auto kept = units.kept.find(index);
        if (kept == units.kept.end())
            throw std::runtime_error("piece " + std::to_string(index) + " of the result is in none of the shards");
        return kept->second;
    }
    // Pieces are dealt out in turn: of 3 shards, the one with index 1 computes pieces 1, 4, 7 and
    // so on. For the others callers get an empty list and must cope with it; the checks a shard
    // makes from them mean nothing until the replay.
    if (index % units.shardCount != units.shardIndex)
        return {};
    // The entry is made only after compute has returned, so a piece that throws leaves nothing
    // behind under its number.
    return units.kept[index] = compute();
}

// Where a crowd whose members never leave ends from nobody taking part.
double CrowdFinal(const std::vector<int>& entries)
{
    MemberTable members;
    for (int entry : entries)
        members.Add(entry, NeverExits);
    Curve curve {};
    BuildReactionCurve(members, curve);
    return RunLevels(curve, 0, RunLength { 0, true }).back();
}

// The expected crowd of `members` with normal entries (mean, sd), never
// leaving: the lowest level of the cycle its run from 0 ends on.
int NormalCrowdFinal(double mean, double sd, std::int64_t members)
{
    // Takes no seed and draws nothing from the run, so the same mean, sd and members give the same
    // level each time.
    PopulationPlan plan;
    plan.members = members;
    plan.entry0 = Distribution { Distribution::Kind::Normal, mean, sd };
    plan.exit0 = Distribution { Distribution::Kind::Never };
    Curve curve {};
    BuildReactionCurve(CrowdMembers(plan, 0, Crowd::Quantile), curve);
    return Settle(curve, 0).final;
}

// Runs of a network population: each realisation's final level and its
// share of the nodes beyond the seeds.
struct Finals {
    // Parallel lists in percent: finals[i] and beyond[i] belong to the same run, and neither may
    // be sorted or filtered alone.
    std::vector<double> finals, beyond;
    // Their mean, median … as the companion's scans compute them.
    graph::FinalsSummary summary;
    // The share of runs whose cascade went global: beyond the seeds, at
    // least `percent` of the other nodes.
    double Global(double percent = 1) const
    {
        // Each run adds 1 or 0, so 30 global runs of 40 give 0.75. With no runs, as for a piece
        // the shard skipped, the share is 0 and not a division by zero.
        int global = 0;
        for (double joined : beyond)
            global += graph::GlobalCascade(joined, percent);
        return beyond.empty() ? 0 : static_cast<double>(global) / static_cast<double>(beyond.size());
    }
};

// Whole runs of a network population with exits, each realisation from
// CrowdSeed(seed, point, repeat), on the run's threads.
std::vector<NetworkRun> NetworkRuns(const std::string& family, const std::string& entry, const std::string& exit, const std::string& update, int repeats,
    int limit, const Run& run, double point)
{
    // The texts must be ones the parsers accept. Each population here starts from a single seed
    // node.
    graph::NetworkPopulation population;
    population.family = graph::ParseFamily(family).family.value();
    population.entry = *ParseDistribution(entry, false);
    population.exit = *ParseDistribution(exit, true);
    population.seeds = *graph::ParseChoice("count:1", false);
    const UpdateRule rule = ParseUpdate(update).value();
    // All places exist before the threads start, and each repeat writes only its own, so no lock
    // is needed and the runs come back in the order of their repeats whichever ends first.
    std::vector<NetworkRun> runs(static_cast<std::size_t>(repeats));
    ForEachIndex(repeats, run.threads, [&](int repeat) {
        // The seed depends on the run's seed, the point and the repeat but not on the thread, so
        // the number of threads does not change the results.
        const graph::Realisation made = graph::Realise(population, CrowdSeed(run.seed, point, repeat));
        NetworkRunSetup setup;
        setup.update = rule.update;
        setup.share = rule.share;
        setup.settleLimit = limit;
        setup.orderSeed = made.orderSeed;
        runs[static_cast<std::size_t>(repeat)] = RunNetwork(made.Graph(), made.thresholds, made.held, made.start, setup);
    });
    return runs;
}

// The spread (standard deviation, points) of a run's last `steps` levels,
// at most its second half (its rise from the seed left out); none for a
// run that stands on a fixed point.
double Swing(const NetworkRun& run, std::size_t steps)
{
    // A period of 1 is a level that repeats itself. The levels before it may still hold the rise
    // from the seed, which would count as a swing if they were measured.
    if (run.period && *run.period == 1)
        return 0;
    // Of 3000 levels and 100 steps the last 100 are taken, of 60 levels only the last 30. At least
    // one is taken, and a single level has no spread.
    const std::size_t n = std::max<std::size_t>(1, std::min(steps, run.levels.size() / 2));
    double mean = 0, square = 0;
    for (std::size_t i = run.levels.size() - n; i < run.levels.size(); ++i)
        mean += run.levels[i];
    mean /= static_cast<double>(n);
    for (std::size_t i = run.levels.size() - n; i < run.levels.size(); ++i)
        square += (run.levels[i] - mean) * (run.levels[i] - mean);
    // Divided by n, not n − 1: levels that go 40, 60, 40, 60 have mean 50 and a swing of exactly
    // 10.
    return std::sqrt(square / static_cast<double>(n));
}

// A bifurcation diagram's point: each run's share spread over the levels
// of its cycle, or of its last 100 levels where it did not settle; kept as
// pairs of a level and its share.
reports::ScanPoint Bifurcation(double value, const Run& run, const std::string& family, const std::string& update, int repeats, int limit, double point)
{
    // Pieces are kept as plain lists of numbers, so the pairs are laid flat for Unit and put
    // together again below: {20, 0.5, 60, 0.5} stands for level 20 with share 0.5 and level 60
    // with share 0.5.
    const std::vector<double> kept = Unit(run, [&] {
        std::vector<std::vector<double>> cycles;
        for (const NetworkRun& one : NetworkRuns(family, "uniform:0,50", "uniform:50,100", update, repeats, limit, run, point)) {
            // CycleLevels is empty for a run that did not settle within the limit. Its last levels
            // then stand in for a cycle, all of them if it has fewer than 100, so that the run
            // still counts in the picture.
            cycles.push_back(one.CycleLevels());
            if (cycles.back().empty())
                cycles.back().assign(one.levels.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(100, one.levels.size())), one.levels.end());
        }
        std::vector<double> pairs;
        for (const auto& [level, share] : CycleShares(cycles, static_cast<std::size_t>(repeats))) {
            pairs.push_back(level);
            pairs.push_back(share);
        }
        return pairs;
    });
    reports::ScanPoint made { value, {}, {}, {}, {} };
    // A skipped piece is empty and gives a point without levels, which keeps the figure's row of
    // values complete.
    for (std::size_t i = 0; i + 1 < kept.size(); i += 2) {
        // As computed: a level 0 … 100 and a share 0 … 1 (a shard's file may say anything).
        if (!(kept[i] >= 0 && kept[i] <= 100 && kept[i] == std::floor(kept[i]) && kept[i + 1] >= 0 && kept[i + 1] <= 1))
            throw std::runtime_error("a piece of the bifurcation that no run gives: level " + ShortestDecimal(kept[i]) + ", share " + ShortestDecimal(kept[i + 1]));
        // The cast loses nothing, for the check above let only whole levels through.
        made.levels.emplace_back(static_cast<int>(kept[i]), kept[i + 1]);
    }
    return made;
}

// Of runs that may swing: the share ending on an exact cycle of period 2
// or more, and their mean swing over the last 100 levels.
struct Swings {
    double cycles = 0, swing = 0;
};
// Returns two means over the runs, both 0 where the piece was skipped. The runs are those of the
// bifurcation's setup: entries uniform:0,50 and exits uniform:50,100.
Swings SwingsOf(const Run& run, const std::string& family, const std::string& update, int repeats, int limit, double point)
{
    // Kept as each run's pair: 1 for a cycle (0 not), its swing.
    const std::vector<double> kept = Unit(run, [&] {
        std::vector<double> pairs;
        for (const NetworkRun& one : NetworkRuns(family, "uniform:0,50", "uniform:50,100", update, repeats, limit, run, point)) {
            // A run that stands still (period 1) and one that found no cycle within the limit both
            // count as 0 here; they differ only in their swing.
            pairs.push_back(one.period && *one.period >= 2 ? 1 : 0);
            pairs.push_back(Swing(one, 100));
        }
        return pairs;
    });
    // Checked before anything is summed, and worded so that a NaN fails too.
    for (std::size_t i = 0; i + 1 < kept.size(); i += 2)
        if (!(kept[i] == 0 || kept[i] == 1) || !(kept[i + 1] >= 0 && kept[i + 1] <= 100))
            throw std::runtime_error("a piece of the swings that no run gives: " + ShortestDecimal(kept[i]) + ", " + ShortestDecimal(kept[i + 1]));
    Swings made;
    // Two numbers a run: {1, 12, 0, 0} is two runs, of which half end on a cycle, with a mean
    // swing of 6.
    const std::size_t runs = kept.size() / 2;
    for (std::size_t i = 0; i < runs; ++i) {
        made.cycles += kept[2 * i];
        made.swing += kept[2 * i + 1];
    }
    if (runs > 0) {
        made.cycles /= static_cast<double>(runs);
        made.swing /= static_cast<double>(runs);
    }
    return made;
}

// Runs one setup, a family, an entry rule and seeds, for `repeats` realisations and returns their
// finals in the order of the runs. It asks Unit for exactly one piece, so a result's pieces can be
// counted by its calls of this function. Members here have no exit rule set, unlike those of
// NetworkRuns.
Finals NetworkFinals(const std::string& family, const std::string& entry, const std::string& seeds, int repeats, const Run& run, double point)
{
    graph::NetworkPopulation population;
    const graph::FamilyText parsed = graph::ParseFamily(family);
    // A logic_error, because the family's text is put together by the results below and not by a
    // user.
    if (!parsed.family)
        throw std::logic_error("published result: " + family + ": " + parsed.problem);
    population.family = parsed.family;
    population.entryCount = graph::ParseCount(entry);
    // An entry is either a number of neighbours, as "count:2", or a distribution over percentages,
    // as "const:18". With a count the distribution is only filled with a constant 0.
    population.entry = population.entryCount ? Distribution { Distribution::Kind::Constant, 0 } : *ParseDistribution(entry, false);
    population.seeds = *graph::ParseChoice(seeds, false);
    // Kept as the finals, then the shares beyond the seeds.
    const std::vector<double> kept = Unit(run, [&] {
        NetworkRunSetup rule;
        std::vector<double> beyond;
        // The second list comes back through the pointer to beyond, one number for each
        // realisation.
        std::vector<double> both = *graph::RealisationFinals(population, rule, run.seed, point, repeats, run.threads, nullptr, nullptr, &beyond);
        // Both lists travel as one piece: three runs give six numbers, first the three finals,
        // then the three shares beyond the seeds. The halves are cut apart again below, which is
        // why an odd count is refused.
        both.insert(both.end(), beyond.begin(), beyond.end());
        return both;
    });
    // As computed: levels and shares of nodes in percent (a shard's file may say anything).
    if (kept.size() % 2 != 0 || std::any_of(kept.begin(), kept.end(), [](double level) { return !(level >= 0 && level <= 100); }))
        throw std::runtime_error("a piece of finals that no run gives: " + std::to_string(kept.size()) + " numbers, not each a level 0 … 100 in pairs");
    Finals made;
    const auto half = static_cast<std::ptrdiff_t>(kept.size() / 2);
    made.finals.assign(kept.begin(), kept.begin() + half);
    made.beyond.assign(kept.begin() + half, kept.end());
    // The summary is made from a sorted copy, since sorting made.finals itself would part each
    // final from its share in beyond.
    std::vector<double> sorted = made.finals;
    std::sort(sorted.begin(), sorted.end());
    // A skipped piece has no finals, and its summary stays as it was made.
    if (!sorted.empty())
        made.summary = graph::SummariseFinals(sorted, population.family->nodes);
    return made;
}

// A share of runs of `n` whose true chance is `p` lies within about three
// standard deviations of it (a band of 3·sqrt(p(1 − p)/n), at least 1/n).
double RunsBand(double p, int n)
{
    // For p = 0.366 and 2000 runs the band is about 0.032, for 20000 about 0.010. For p = 0 the
    // root is 0 and would allow no run at all to differ, so 1/n takes its place: 0.025 for 40
    // runs, that is one run. n must be above 0.
    return std::max(3 * std::sqrt(p * (1 - p) / n), 1.0 / n);
}

// Needs no random numbers, so the run's settings are ignored and the checks allow a single value.
Reproduction Riot(const Run&)
{
    std::vector<int> everyone(100);
    for (int i = 0; i < 100; ++i)
        everyone[static_cast<std::size_t>(i)] = i;
    // Entries become 0, 2, 2, 3, … The person at 0 starts, 1 % takes part, and nobody is left
    // whose threshold is 1, so it ends there. In the first crowd each newcomer brings in the next:
    // 1, 2, 3 … up to 100.
    std::vector<int> moved = everyone;
    moved[1] = 2;
    Reproduction made;
    made.setup = "100 people, entries 0, 1, … 99 (and the same with the one at 1 moved to 2), nobody taking part at first";
    made.checks.push_back({ "entries 0, 1, 2, … 99: taking part at the end (%)", "100 (the whole crowd riots)", CrowdFinal(everyone), 100, 100, "exact" });
    made.checks.push_back({ "the one at 1 moved to 2: taking part at the end (%)", "1 (only the instigator)", CrowdFinal(moved), 1, 1, "exact" });
    return made;
}

// Searches a grid of spreads for the first at which the crowd tips, then looks at three spreads
// beyond it. Crowds here are the expected ones, so no piece goes through Unit and each shard and
// the replay work them out again.
Reproduction Jump(const Run& run)
{
    // The smallest spread on the grid at which the crowd tips to most of it.
    const double step = run.quick ? 0.05 : 0.01;
    // Stays −1 if no spread on the grid tips the crowd, which lies outside the accepted range and
    // so fails the check.
    double jump = -1;
    // Each spread is worked out from i instead of being added up, so rounding errors do not
    // gather; the 1e-9 keeps the last one, 15, in the grid.
    for (int i = 0; 10 + i * step <= 15 + 1e-9; ++i) {
        const double sd = 10 + i * step;
        if (NormalCrowdFinal(25, sd, 100) >= 50) {
            // Rounded to two decimals, the finest grid there is, so that the reported value shows
            // no binary remainder. The loop goes upwards and stops here, which makes this the
            // smallest spread that tips.
            jump = std::round(sd * 100) / 100;
            break;
        }
    }
    Reproduction made;
    made.setup = std::string("the expected crowd of 100 with normal entries of mean 25, spread σ from 10 to 15 by ") + (run.quick ? "0.05" : "0.01")
        + ", never leaving; from nobody";
    made.checks.push_back({ "σ at which the crowd jumps to most of it", "about 12.2", jump, 12.1, 12.35,
        std::string("the paper's value to its precision") + (run.quick ? " (quick: a grid of 0.05)" : "") });
    // Past the jump the crowd falls back towards half of it as σ grows.
    const int at20 = NormalCrowdFinal(25, 20, 100), at40 = NormalCrowdFinal(25, 40, 100), at80 = NormalCrowdFinal(25, 80, 100);
    made.checks.push_back({ "taking part at σ = 20 (%)", "nearly everyone", static_cast<double>(at20), 90, 100, "direction: near all" });
    // The check is on the difference, at least one point of fall, and so holds no opinion on
    // either level by itself.
    made.checks.push_back({ "at σ = 80 less than at σ = 40 (points)", "falling towards 50 % as σ grows", static_cast<double>(at40 - at80), 1, 100,
        "direction: a fall" });
    made.checks.push_back({ "taking part at σ = 80 (%)", "above half", static_cast<double>(at80), 50, 100, "direction: above 50" });
    if (run.figures) {
        // The crowd's cycle at each spread, as the scan draws it.
        Figure figure { "", "σ", "Granovetter 1978: normal thresholds of mean 25, 100 people", {}, std::nullopt };
        // Both grids reach from σ = 0 to 80: 400 steps of 0.2 or 4000 of 0.02.
        for (int i = 0; i <= (run.quick ? 400 : 4000); ++i) {
            const double sd = i * (run.quick ? 0.2 : 0.02);
            PopulationPlan plan;
            plan.entry0 = Distribution { Distribution::Kind::Normal, 25, sd };
            plan.exit0 = Distribution { Distribution::Kind::Never };
            Curve curve {};
            BuildReactionCurve(CrowdMembers(plan, 0, Crowd::Quantile), curve);
            reports::ScanPoint point { sd, {}, {}, {}, {} };
            // There is one crowd at each spread, so each level of its cycle gets the full share 1
            // and the shares of a longer cycle do not add up to 1.
            for (int level : Settle(curve, 0).cycle)
                point.levels.emplace_back(level, 1.0);
            figure.points.push_back(std::move(point));
        }
        made.figures.push_back(std::move(figure));
    }
    return made;
}

// Draws crowds at random and compares the share that never starts with its exact chance. It does
// not go through Unit, so each shard and the replay draw the crowds again, from the same seed.
Reproduction UniformCity(const Run& run)
{
    // Crowds of 100 drawn at random from thresholds 0 … 99, each equally
    // likely: a crowd starts only when someone's threshold is 0, so a share
    // 0.99^100 of them never start.
    const int crowds = run.quick ? 2000 : 20000;
    PopulationPlan plan;
    plan.members = 100;
    plan.entry0 = Distribution { Distribution::Kind::Uniform, 0, 99 };
    plan.exit0 = Distribution { Distribution::Kind::Never };
    RandomCrowds drawn;
    drawn.seed = run.seed;
    drawn.count = crowds;
    const RandomRow row = SettleRandomCrowds(plan, drawn, run.threads).value();
    // Nobody ever leaves, so a crowd is at level 0 in the end only if it never started, and the
    // lowest bin of the histogram counts exactly those.
    const double never = static_cast<double>(row.histogram[0]) / static_cast<double>(row.crowds);
    // One person is not at 0 with chance 99/100, and all 100 with 0.99^100 ≈ 0.366. The band
    // around it is about ± 0.032 for the quick 2000 crowds and ± 0.010 for 20000.
    const double expected = std::pow(0.99, 100);
    Reproduction made;
    made.setup = std::to_string(crowds) + " crowds of 100, each threshold drawn from 0, 1, … 99 alike, never leaving; from nobody";
    made.checks.push_back({ "share of the crowds that never start", "0.366 (= 0.99^100: nobody at 0)", never, expected - RunsBand(expected, crowds),
        expected + RunsBand(expected, crowds), "within three standard deviations of 0.99^100 for " + std::to_string(crowds) + " crowds" });
    made.checks.push_back({ "mean taking part at the end (%)", "far below the 100 of the ordered riot", row.mean, 0, 50, "direction: below half" });
    return made;
}

// Compares the theory's cascade window with simulated runs inside, below and above it, then the
// size of the cascades. The checks ask for pieces 0 to 3 and the figure for those after them, so
// drawing the figure leaves the numbers of the checks' pieces alone.
Reproduction WattsWindow(const Run& run)
{
    // These probabilities feed the window and the theory's final sizes alike, so both are for the
    // same φ.
    const auto entries = *EntryProbabilities(Distribution { Distribution::Kind::Constant, 18 });
    const auto window = *CascadeWindow(entries);
    const int runs = run.quick ? 40 : 100;
    const int nodes = run.quick ? 4000 : 10000;
    Reproduction made;
    made.setup = "φ = 0.18 for every node, one seed, Erdős–Rényi graphs of " + std::to_string(nodes) + " nodes, " + std::to_string(runs)
        + " runs a point; a cascade is global when it reaches 1 % of the nodes beyond the seed";
    made.checks.push_back({ "lower end of the window at φ = 0.18 (mean degree z)", "about 1", window.first, 1.0, 1.05, "the theory's boundary" });
    made.checks.push_back({ "upper end of the window (z)", "about 5.8", window.second, 5.7, 5.85, "the theory's boundary" });
    // The point number must differ from call to call, for it enters the seeds of the runs.
    const auto share = [&](double z, int point) {
        return NetworkFinals("er:" + std::to_string(nodes) + "," + std::to_string(z), "const:18", "count:1", runs, run, point).Global(1);
    };
    // Evaluated from left to right, which fixes these as pieces 0, 1 and 2.
    const double inside = share(3, 1), below = share(0.5, 2), above = share(8, 3);
    made.checks.push_back({ "share of global cascades at z = 3, inside the window", "most runs", inside, 0.5, 1, "direction: above half" });
    made.checks.push_back({ "at z = 0.5, below the window", "none", below, 0, RunsBand(0, runs), "within three standard deviations of 0" });
    // For a true share of 0.01 the band is about 0.047 with 40 runs and 0.030 with 100, so the
    // 0.05 decides in both modes.
    made.checks.push_back({ "at z = 8, above the window", "none", above, 0, std::max(0.05, RunsBand(0.01, runs)), "direction: (almost) none" });
    // Fig. 2: the size of the global cascades, against the theory's final
    // share for a vanishing seed.
    {
        // The same mean degree as the first check but point 4, so these are fresh runs and not the
        // ones counted there.
        const Finals at3 = NetworkFinals("er:" + std::to_string(nodes) + ",3", "const:18", "count:1", runs, run, 4);
        double sum = 0;
        int global = 0;
        for (std::size_t i = 0; i < at3.finals.size(); ++i)
            if (graph::GlobalCascade(at3.beyond[i], 1)) {
                // Only global cascades enter the mean. Runs that die out at the seed would pull it
                // down: finals of 90, 0.1 and 80 give 85 here, not 56.7.
                sum += at3.finals[i];
                ++global;
            }
        DegreeDistribution degrees;
        degrees.mean = 3;
        // The seed share 0 stands for the vanishing seed; one node among thousands comes close to
        // it.
        const double theory = CascadeTheoryOf(degrees, entries, 0).final;
        char paper[96];
        std::snprintf(paper, sizeof paper, "the theory's size (%.2f %% computed here)", theory);
        const double band = run.quick ? 3 : 1.5;
        // Without any global run the size is given as 0 instead of dividing by zero.
        made.checks.push_back({ "Fig. 2: mean size of the global cascades at z = 3 (%)", paper, global ? sum / global : 0, theory - band, theory + band,
            std::string("within ") + (run.quick ? "3 points (quick: smaller graphs)" : "1.5 points") + " of the theory's size" });
    }
    if (run.figures) {
        // The final levels and the share of global cascades over z, the
        // theory's window shaded: Watts's Fig. 1 along φ = 0.18.
        Figure figure { "", "z", "Watts 2002: φ = 0.18, " + std::to_string(nodes) + " nodes, " + std::to_string(runs) + " runs a point", {}, window };
        // z runs from 0.5 to 16, with point numbers 101 to 132, clear of the 1 to 4 used by the
        // checks.
        for (int i = 1; i <= 32; ++i) {
            const double z = i * 0.5;
            const Finals finals = NetworkFinals("er:" + std::to_string(nodes) + "," + std::to_string(z), "const:18", "count:1", runs, run, 100 + i);
            std::array<double, CurveLevels> weights {};
            // Finals are rounded to whole percents and held within 0 … 100, as the result is an
            // index into weights.
            for (double final : finals.finals)
                weights[static_cast<std::size_t>(std::clamp(std::lround(final), 0L, 100L))] += 1;
            // Only the median is given; both outer quartiles stay empty.
            reports::ScanPoint point { z, {}, finals.summary.median, {}, {} };
            for (int level = 0; level < CurveLevels; ++level)
                if (weights[static_cast<std::size_t>(level)] > 0)
                    point.levels.emplace_back(level, weights[static_cast<std::size_t>(level)] / runs);
            point.global = finals.Global(1);
            DegreeDistribution degrees;
            degrees.mean = z;
            const CascadeTheory theory = CascadeTheoryOf(degrees, entries, 0);
            point.theoryPossible = theory.possible;
            point.theoryFinal = theory.final;
            figure.points.push_back(std::move(point));
        }
        made.figures.push_back(std::move(figure));
    }
    return made;
}

// Fills a grid of φ and z with shares of global cascades and judges them by the theory's window in
// each row. Each cell is one piece, 60 in quick mode and 480 otherwise, which spreads well over
// shards.
Reproduction WattsRegion(const Run& run)
{
    // Watts's Fig. 1: global cascades over the threshold φ and the mean
    // degree z, one seed, against the theory's window at each φ.
    const int runs = run.quick ? 10 : 100;
    const std::string nodes = run.quick ? "2000" : "10000";
    const double phiStep = run.quick ? 0.03 : 0.01, zStep = run.quick ? 1.5 : 0.5;
    // Rounded because quotients such as 0.15 / 0.01 need not come out whole, and cutting them off
    // could lose a row. Quick mode has 6 rows and 10 columns, the full one 16 and 30.
    const int rows = static_cast<int>(std::lround(0.15 / phiStep)) + 1, columns = static_cast<int>(std::lround(15 / zStep));
    RegionFigure figure { "Watts 2002, Fig. 1: " + nodes + " nodes, " + std::to_string(runs) + " runs a cell", "mean degree z", "threshold φ", 0, 15 + zStep / 2,
        run.quick ? 0.07 : 0.08, run.quick ? 0.28 : 0.26, run.quick ? 0.03 : 0.02, {}, {} };
    // Cells near an edge count in neither sum, for finite graphs blur the edge. At φ = 0.18, with
    // a window of about 1.02 … 5.76, the full grid counts z = 2 to 5 as inside and z = 0.5 and 7.5
    // to 15 as outside; 1, 1.5 and 5.5 to 7 are left out.
    double insideSum = 0, outsideSum = 0;
    int inside = 0, outside = 0, point = 1000;
    for (int row = 0; row < rows; ++row) {
        // Rounded to hundredths so that the theory, the text given to the parser and the figure
        // all get the plain value, 0.13 and not a neighbour of it.
        const double phi = std::round((0.10 + row * phiStep) * 100) / 100;
        const auto entries = *EntryProbabilities(Distribution { Distribution::Kind::Constant, phi * 100 });
        const auto window = CascadeWindow(entries);
        if (window)
            figure.edges.push_back({ phi, *window });
        for (int column = 1; column <= columns; ++column) {
            const double z = column * zStep;
            // Points start at 1001 and rise by one for each cell, row by row, so no two cells
            // share their seeds.
            const double share = NetworkFinals("er:" + nodes + "," + std::to_string(z), "const:" + std::to_string(phi * 100), "count:1", runs, run, ++point).Global(1);
            figure.cells.push_back({ z, phi, zStep, phiStep, share });
            // Well inside the window, and well outside it.
            if (window && z >= window->first + 0.5 && z <= window->second - 0.5) {
                insideSum += share;
                ++inside;
            } else if (!window || z < window->first - 0.25 || z > window->second + 1.5) {
                // The margin above the window is 1.5, wider than the 0.25 below it. Where the
                // theory has no window at this φ, the whole row counts as outside.
                outsideSum += share;
                ++outside;
            }
        }
    }
    Reproduction made;
    made.setup = "φ from 0.10 to 0.25 by " + std::string(run.quick ? "0.03" : "0.01") + ", z from " + (run.quick ? "1.5" : "0.5") + " to 15 by "
        + (run.quick ? "1.5" : "0.5") + ", one seed, Erdős–Rényi graphs of " + nodes + " nodes, " + std::to_string(runs) + " runs a cell";
    // With no cell inside, the mean is given as 0, which this check refuses.
    made.checks.push_back({ "cells well inside the theory's window: mean share of global cascades", "global cascades inside the window",
        inside ? insideSum / inside : 0, 0.5, 1, "direction: most runs" });
    made.checks.push_back({ "cells well outside it: mean share of global cascades", "none outside", outside ? outsideSum / outside : 0, 0, 0.05,
        "direction: (almost) none" });
    // The cells are computed in any case, as the checks need them; the setting decides only
    // whether the picture is handed on.
    if (run.figures)
        made.region = std::move(figure);
    return made;
}

Reproduction Centola2010(const Run& run)
{
    // Three seeds side by side on the ring; the same three node numbers on
    // the random graph, where they sit apart.
    const int runs = run.quick ? 20 : 100;
    // On the ring node 3 sees 0, 1 and 2, and node 4 sees 1 and 2, so both have their two
    // neighbours. Each later node finds up to three behind it, and the spread goes round to
    // everyone; hence the exact 100.
    const Finals ring = NetworkFinals("ring:144,3", "count:2", "nodes:0,1,2", runs, run, 1);
    const Finals random = NetworkFinals("regular:144,6", "count:2", "nodes:0,1,2", runs, run, 2);
    Reproduction made;
    made.setup = "144 nodes of 6 neighbours each (a ring where each sees 3 on either side, or random ties), each needing 2 neighbours (count:2), nodes "
                 "0, 1 and 2 seeded, "
        + std::to_string(runs) + " runs";
    made.checks.push_back({ "clustered ties: taking part at the end (mean %)", "farther on clustered ties", ring.summary.mean, 100, 100, "exact: the ring carries it" });
    // A direction only: how far the spread gets depends on the random ties drawn, so the mean has
    // to stay at half or below.
    made.checks.push_back({ "random ties: taking part at the end (mean %)", "less far on random ties", random.summary.mean, 0, 50, "direction: below half" });
    return made;
}

Reproduction CentolaMacy2007(const Run& run)
{
    const int runs = run.quick ? 15 : 100;
    const std::string nodes = run.quick ? "2000" : "10000";
    // With 2 neighbours on either side node 2 sees both seeds, node 3 sees 1 and 2, and so on
    // round the ring. Each has exactly the two it needs behind it, with none to spare.
    const Finals lattice = NetworkFinals("ws:" + nodes + ",2,0", "count:2", "nodes:0,1", runs, run, 1);
    // A rewired tie can take away one of the two neighbours a node at the front needs, and the
    // spread stops there unless another tie makes up for it.
    const Finals rewired = NetworkFinals("ws:" + nodes + ",2,0.02", "count:2", "nodes:0,1", runs, run, 2);
    Reproduction made;
    made.setup = "a ring of " + nodes + " where each sees 2 on either side, each tie rewired with probability P, each node needing 2 neighbours, two "
                                        "neighbouring seeds, "
        + std::to_string(runs) + " runs a point";
    made.checks.push_back({ "P = 0: median taking part at the end (%)", "everyone (the lattice carries it)", lattice.summary.median, 100, 100, "exact: a ring spreads" });
    // The median and not the mean, so that a few runs that do get round cannot hide that most stay
    // small.
    made.checks.push_back({ "P = 0.02: median taking part (%)", "little: long ties stop complex contagions", rewired.summary.median, 0, 50, "direction: below half" });
    return made;
}

// Puts the theory's final size beside the mean of the runs at three mean degrees, with a band that
// widens with the runs' own scatter.
Reproduction GleesonCahalane2007(const Run& run)
{
    // The theory's final size for a seed of 1 % against the mean of the
    // simulated ones, mean degrees inside and beyond the single seed's window.
    const int runs = run.quick ? 20 : 100;
    const std::string nodes = run.quick ? "4000" : "10000";
    const auto entries = *EntryProbabilities(Distribution { Distribution::Kind::Constant, 18 });
    Reproduction made;
    made.setup = "φ = 0.18, a random 1 % of the nodes seeded, Erdős–Rényi graphs of " + nodes + " nodes, " + std::to_string(runs) + " runs a point";
    int point = 1;
    // 2 and 4 lie inside the single seed's window for φ = 0.18, and 8 lies above it.
    for (const double z : { 2.0, 4.0, 8.0 }) {
        DegreeDistribution degrees;
        degrees.mean = z;
        // The 0.01 must match the "random:0.01" of the runs below, as the final size depends on
        // the seed.
        const double theory = CascadeTheoryOf(degrees, entries, 0.01).final;
        const Finals simulated = NetworkFinals("er:" + nodes + "," + std::to_string(z), "const:18", "random:0.01", runs, run, point++);
        // The runs' spread, and what a finite graph parts from the theory by.
        double square = 0;
        for (double final : simulated.finals)
            square += (final - simulated.summary.mean) * (final - simulated.summary.mean);
        // The spread of the runs over √runs is the standard error of their mean. A spread of 2
        // points over 100 runs gives 0.2, and four of those, 0.8, exceed the floor of 0.5; when
        // the runs hardly differ the floor decides.
        const double error = std::sqrt(square / runs) / std::sqrt(static_cast<double>(runs));
        const double band = std::max(run.quick ? 1.0 : 0.5, 4 * error);
        char what[96];
        // snprintf cuts a text too long for the 96 characters instead of writing past them.
        std::snprintf(what, sizeof what, "final size at z = %g, seed 1 %% (mean of the runs, %%)", z);
        char paper[96];
        std::snprintf(paper, sizeof paper, "the analytic final size (%.4f %% computed here)", theory);
        made.checks.push_back({ what, paper, simulated.summary.mean, theory - band, theory + band,
            std::string("the theory's value within four standard errors of the runs' mean") + (run.quick ? ", at least 1 point (quick)" : ", at least 0.5") });
    }
    return made;
}

// Runs the same population under three update rules and compares how much the last levels still
// move. The three calls are pieces 0 to 2; the figures' pieces follow them.
Reproduction HarrisDanforthDodds2013(const Run& run)
{
    // Entries uniform below half the neighbours, exits uniform above: all
    // at once the runs swing and fall onto exact cycles; one at a time, or
    // half the nodes a step, they stand still.
    const int runs = run.quick ? 8 : 20;
    const std::string family = run.quick ? "er:2000,30" : "er:10000,30";
    const int limit = run.quick ? 1000 : 3000;
    const Swings sync = SwingsOf(run, family, "sync", runs, limit, 1);
    // At most 500 steps in both modes, since the quick limit of 1000 is above that as well; only
    // the runs all at once get the full limit to find their cycle.
    const Swings async = SwingsOf(run, family, "async", runs, std::min(limit, 500), 2);
    const Swings partial = SwingsOf(run, family, "partial:0.5", runs, std::min(limit, 500), 3);
    Reproduction made;
    made.setup = family + ", entries uniform:0,50 and exits uniform:50,100 (percent of the neighbours), one seed, " + std::to_string(runs)
        + " runs each way, at most " + std::to_string(limit) + " steps";
    // Judged by the share of runs that end on a cycle at all; the periods the paper lists are
    // quoted but not checked.
    made.checks.push_back({ "all at once: share of runs ending on an exact cycle of period 2 or more", "cycles of period 24, 12, 8, 4, 2",
        sync.cycles, 0.5, 1, "direction: most runs" });
    made.checks.push_back({ "all at once: swing of the last 100 levels (points)", "wide swings", sync.swing, 5, 100, "direction: wide" });
    // Measured by the swing, not by an exact fixed point, so a run that still trembles by less
    // than a point passes.
    made.checks.push_back({ "one at a time: swing of the last 100 levels (points)", "steady", async.swing, 0, 1, "direction: steady" });
    made.checks.push_back({ "half the nodes a step (α = 0.5): swing (points)", "steady for α < 1", partial.swing, 0, 1, "direction: steady" });
    if (run.figures) {
        // The bifurcation over the mean degree, all at once, and over the
        // share α of the nodes that update at a step, at Z = 30.
        const std::string nodes = run.quick ? "2000" : "10000";
        Figure overZ { "", "Z", "Harris, Danforth and Dodds 2013: er:" + nodes + ",Z, all at once, " + std::to_string(runs) + " runs a point", {}, std::nullopt };
        // Quick mode takes z = 1, 4, … 40, 14 points. The point numbers 101 to 140 stay clear of
        // the checks' 1 to 3 and of the 201 and up used for α.
        for (int z = 1; z <= 40; z += run.quick ? 3 : 1)
            overZ.points.push_back(Bifurcation(z, run, "er:" + nodes + "," + std::to_string(z), "sync", runs, limit, 100 + z));
        made.figures.push_back(std::move(overZ));
        Figure overAlpha { "alpha", "α", "Harris, Danforth and Dodds 2013: er:" + nodes + ",30, a share α of the nodes a step, " + std::to_string(runs) + " runs a point", {},
            std::nullopt };
        const int steps = run.quick ? 10 : 20;
        for (int i = 1; i <= steps; ++i) {
            const double alpha = static_cast<double>(i) / steps;
            // At the last step α is 1 and all nodes update, so the rule "sync" is named itself;
            // the others read "partial:0.1" and so on.
            const std::string update = i == steps ? std::string("sync") : "partial:" + ShortestDecimal(alpha);
            overAlpha.points.push_back(Bifurcation(alpha, run, "er:" + nodes + ",30", update, runs, limit, 200 + i));
        }
        made.figures.push_back(std::move(overAlpha));
    }
    return made;
}

}

// The table is built at the first call and lives as long as the program, so references and
// pointers into it stay valid. Each entry holds the function that reproduces it, and nothing is
// run by reading the table.
const std::vector<PublishedResult>& PublishedResults()
{
    static const std::vector<PublishedResult> results {
        { "riot", "a crowd of thresholds 0 … 99 riots whole; move one person and it stops at one",
            "Granovetter, M. (1978). Threshold models of collective behavior. American Journal of Sociology 83(6), 1420–1443 (the riot of 100)", Riot },
        { "jump", "normal thresholds of mean 25: the crowd jumps to nearly all at σ ≈ 12.2, then falls towards half",
            "Granovetter, M. (1978). Threshold models of collective behavior. American Journal of Sociology 83(6), 1420–1443 (normally distributed thresholds, mean 25, 100 people)", Jump },
        { "uniform-city", "crowds drawn at random from thresholds 0 … 99: a third never start, for nobody's threshold is 0",
            "Granovetter, M. (1978). Threshold models of collective behavior. American Journal of Sociology 83(6), 1420–1443 (uniformly distributed "
            "thresholds drawn at random)",
            UniformCity },
        { "watts-window", "the cascade window at φ = 0.18: global cascades only for mean degrees 1.02 … 5.76",
            "Watts, D. J. (2002). A simple model of global cascades on random networks. PNAS 99(9), 5766–5771 (Figs. 1 and 2, φ = 0.18)", WattsWindow },
        { "watts-2002-fig1", "the cascade region over φ and z: global cascades where the theory's window says, one picture",
            "Watts, D. J. (2002). A simple model of global cascades on random networks. PNAS 99(9), 5766–5771 (Fig. 1)", WattsRegion },
        { "centola-2010", "each needs 2 neighbours: clustered ties carry it farther than random ones",
            "Centola, D. (2010). The spread of behavior in an online social network experiment. Science 329(5996), 1194–1197 (clustered and random networks of 144, 6 neighbours each)", Centola2010 },
        { "centola-macy-2007", "complex contagions on a rewired ring: long ties stop them",
            "Centola, D. and Macy, M. (2007). Complex contagions and the weakness of long ties. American Journal of Sociology 113(3), 702–734 (rewired ring lattices)",
            CentolaMacy2007 },
        { "gleeson-cahalane-2007", "a seed of 1 %: the theory's final sizes are the simulated ones, inside the window and beyond it",
            "Gleeson, J. P. and Cahalane, D. J. (2007). Seed size strongly affects cascades on random networks. Physical Review E 75, 056103",
            GleesonCahalane2007 },
        { "harris-danforth-dodds-2013", "entries below half and exits above: all at once the runs fall onto exact cycles, one at a time they stand still",
            "Harris, K. D., Danforth, C. M. and Dodds, P. S. (2013). Dynamical influence processes on networks: general theory and applications to social "
            "contagion. Physical Review E 88, 022816",
            HarrisDanforthDodds2013 },
    };
    return results;
}

// The name must match exactly, capitals included. The pointer leads into the table above and is
// not the caller's to delete; an unknown name gives null, which callers must test for.
const PublishedResult* FindPublishedResult(const std::string& name)
{
    for (const PublishedResult& result : PublishedResults())
        if (result.name == name)
            return &result;
    return nullptr;
}

}
