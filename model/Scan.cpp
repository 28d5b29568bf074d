/*
 * Works out where crowds settle at each value of a scan's grid. RunQuantileScan and RunRandomScan
 * each give RunBlocks a function that turns a grid index into a row; RunBlocks picks the shard's
 * indices, shares them among threads and hands the rows on. A row comes from building a plan at
 * the value, turning its crowd into a curve and following that curve with Settle; a random row
 * does this once per crowd in SettleRandomCrowds. Both scans dereference the plan without testing
 * it, so the setup must first have passed FindScanPlanProblem.
 */
#include "Scan.h"

#include "Analysis.h"
#include "Decimal.h"
#include "Errors.h"
#include "Simulation.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace tolvane {

namespace {

std::string Shortest(double value)
{
    return ShortestDecimal(value);
}

// The splitmix64 step: an addition, xor-shifts and odd multipliers, each of which can be undone,
// so different inputs never give the same output.
std::uint64_t Mix(std::uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Curve CurveOfCrowd(const PopulationPlan& plan, int dataSet, Crowd crowd)
{
    Curve curve {};
    const CrowdChanges changes = CrowdCurveChanges(plan, dataSet, crowd);
    // CurveFromChanges throws when there are no members, and an exception leaving a worker thread
    // would end the program. An empty crowd keeps the all-zero curve instead.
    if (changes.members > 0)
        CurveFromChanges(changes.change, changes.members, curve);
    return curve;
}

// The grid indices this shard computes, in blocks of at most `size`.
template <typename Row, typename Compute>
void RunBlocks(const ScanSetup& setup, Compute compute, const std::function<void(std::vector<Row>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    // Bounds the rows held in memory at once to 16384, however long the grid is.
    constexpr std::int64_t BlockSize = 1 << 14;
    std::vector<std::int64_t> indices;
    const std::int64_t count = setup.grid.Count();
    // How many of the indices shardIndex, shardIndex + shardCount, … lie below count. For 10
    // values and shard 1 of 3 that is (10 - 1 - 1) / 3 + 1 = 3, the indices 1, 4 and 7. shardCount
    // must be at least 1.
    const std::int64_t total = count > setup.shardIndex ? (count - setup.shardIndex - 1) / setup.shardCount + 1 : 0;
    std::int64_t done = 0;
    std::int64_t next = setup.shardIndex;
    while (next < count) {
        indices.clear();
        for (; next < count && static_cast<std::int64_t>(indices.size()) < BlockSize; next += setup.shardCount)
            indices.push_back(next);
        // Every row has its slot before the work starts, so threads write without a lock and the
        // rows stay in grid order whichever finishes first.
        std::vector<Row> rows(indices.size());
        std::atomic<std::size_t> cursor { 0 };
        std::atomic<std::int64_t> finished { 0 };
        std::mutex mutex;
        std::condition_variable allDone;
        auto work = [&] {
            for (std::size_t i; (i = cursor.fetch_add(1)) < indices.size();) {
                rows[i] = compute(indices[i]);
                // fetch_add returns the count before this row, hence the + 1: exactly one thread
                // sees the block completed.
                if (finished.fetch_add(1) + 1 == static_cast<std::int64_t>(indices.size())) {
                    // Taking the mutex keeps the notification from falling between the caller's
                    // check of `finished` and its going to sleep.
                    std::lock_guard lock(mutex);
                    allDone.notify_all();
                }
            }
        };
        // With one thread the caller works alone; with more, the workers do
        // and the caller reports how far they are.
        if (setup.threads <= 1) {
            work();
        } else {
            std::vector<std::thread> workers = StartWorkers(setup.threads, work);
            if (workers.empty())
                work();
            std::unique_lock lock(mutex);
            while (!allDone.wait_for(lock, std::chrono::milliseconds(100), [&] { return finished.load() == static_cast<std::int64_t>(indices.size()); })) {
                if (progress)
                    progress(done + finished.load(), total);
            }
            // The last worker may still be waiting for this mutex in order to notify; joining it
            // with the lock held would never end.
            lock.unlock();
            for (auto& worker : workers)
                worker.join();
        }
        done += static_cast<std::int64_t>(indices.size());
        if (progress)
            progress(done, total);
        // Runs on the calling thread after the workers are joined, so `block` needs no locking and
        // may change or move the rows.
        block(rows);
    }
}

}

// Follows the map until a level comes up a second time. There are only 101 levels, so that happens
// within 101 steps. `start` must lie in 0 … 100, as levels index `firstSeen`.
Settling Settle(const Curve& curve, double start)
{
    // The whole levels of the run: the start itself if it is whole, then
    // one level a step. A start with a fraction is no level of the map.
    const bool whole = start == std::floor(start);
    std::vector<int> levels;
    // For each level its position in `levels`, or -1 while the run has not stood on it.
    std::array<int, CurveLevels> firstSeen;
    firstSeen.fill(-1);
    int level = whole ? static_cast<int>(start) : MapLevel(curve, static_cast<int>(start));
    while (firstSeen[static_cast<std::size_t>(level)] < 0) {
        firstSeen[static_cast<std::size_t>(level)] = static_cast<int>(levels.size());
        levels.push_back(level);
        level = MapLevel(curve, level);
    }
    Settling settling;
    // The first level seen twice is where the run entered its cycle. A run 10, 35, 20, 35 gives
    // entered = 1 and the cycle 35, 20, which is turned to 20, 35; final is 20 and steps is 1.
    const int entered = firstSeen[static_cast<std::size_t>(level)];
    // The cycle in run order, from its smallest level on.
    std::vector<int> cycle(levels.begin() + entered, levels.end());
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    settling.final = cycle.front();
    settling.cycle = std::move(cycle);
    // A fractional start is not in `levels`, so the step from it to the first whole level is added
    // here.
    settling.steps = entered + (whole ? 0 : 1);
    return settling;
}

std::uint64_t CrowdSeed(std::uint64_t seed, double value, int repeat)
{
    // FNV-1a over the value's shortest decimal: 3, 0.1 and 1e-05 read the
    // same whichever grid made them.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    // Negative zero equals 0 and is replaced by plain zero, so both give the same text and the
    // same seed.
    for (const char c : Shortest(value == 0 ? 0.0 : value))
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return Mix(Mix(seed) ^ Mix(hash + static_cast<std::uint64_t>(repeat)));
}

void RunQuantileScan(const ScanSetup& setup, const std::function<void(std::vector<QuantileRow>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    RunBlocks<QuantileRow>(
        setup, [&](std::int64_t index) {
            const double value = setup.grid.Value(index);
            const PopulationPlan plan = *setup.plan.At(value);
            return QuantileRow { index, value, Settle(CurveOfCrowd(plan, setup.dataSet, Crowd::Quantile), setup.start) };
        },
        block, progress);
}

void RunRandomScan(const ScanSetup& setup, const std::function<void(std::vector<RandomRow>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    RunBlocks<RandomRow>(
        setup, [&](std::int64_t index) {
            PopulationPlan plan = *setup.plan.At(setup.grid.Value(index));
            // Called with its default single thread and no stop flag: RunBlocks already spreads
            // the values over the threads, and without a stop the result is always there.
            RandomRow row = *SettleRandomCrowds(plan, { setup.dataSet, setup.start, setup.seed, setup.grid.Value(index), setup.repeats });
            row.index = index;
            row.value = setup.grid.Value(index);
            return row;
        },
        block, progress);
}

std::optional<RandomRow> SettleRandomCrowds(PopulationPlan plan, const RandomCrowds& crowds, int threads, const std::atomic<bool>* stop,
    const std::function<void(int)>& progress)
{
    // Each crowd's final level by its number, whoever computes it: the row
    // is the same on any number of threads.
    const int count = std::max(crowds.count, 1);
    std::vector<int> finals(static_cast<std::size_t>(count));
    std::atomic<int> cursor { 0 };
    std::atomic<int> finished { 0 };
    auto work = [&] {
        // Each worker writes its crowd's seed into the plan, so each needs a copy of its own.
        PopulationPlan own = plan;
        for (int repeat; (repeat = cursor.fetch_add(1)) < count;) {
            // The crowd number is already claimed here, so leaving now keeps `finished` below
            // `count`, which is how the end of the function notices the stop.
            if (stop && stop->load(std::memory_order_relaxed))
                return;
            own.seed = CrowdSeed(crowds.seed, crowds.value, repeat);
            finals[static_cast<std::size_t>(repeat)] = Settle(CurveOfCrowd(own, crowds.dataSet, Crowd::Random), crowds.start).final;
            const int done = finished.fetch_add(1) + 1;
            if (progress && threads <= 1)
                progress(done);
        }
    };
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::thread> workers = StartWorkers(threads, work);
        if (workers.empty())
            work();
        // The caller reports how far the workers are.
        while (progress && finished.load() < count && !(stop && stop->load())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            progress(finished.load());
        }
        for (auto& worker : workers)
            worker.join();
    }
    // A stop that comes after the last crowd was finished still yields the full row.
    if (finished.load() < count)
        return std::nullopt;

    RandomRow row;
    row.index = 0;
    row.crowds = count;
    for (int final : finals)
        ++row.histogram[static_cast<std::size_t>(final)];
    // Quantile needs sorted values, and the minimum and maximum are then the two ends.
    std::sort(finals.begin(), finals.end());
    double sum = 0;
    int aboveHalf = 0;
    for (int final : finals) {
        sum += final;
        // Strictly above 50, judged by the lowest level of the cycle: a crowd swinging between 40
        // and 60 does not count.
        aboveHalf += final > 50;
    }
    row.mean = sum / count;
    row.min = finals.front();
    row.max = finals.back();
    row.q25 = Quantile(finals, 0.25);
    row.median = Quantile(finals, 0.5);
    row.q75 = Quantile(finals, 0.75);
    row.shareAboveHalf = static_cast<double>(aboveHalf) / count;
    return row;
}

}
