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

// `text` with every field (between ':' and ',') that equals `name` replaced.
std::string Substituted(const std::string& text, const std::string& name, const std::string& value)
{
    std::string result;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(":,", begin), text.size());
        const std::string field = text.substr(begin, end - begin);
        result += field == name ? value : field;
        if (end == text.size())
            break;
        result += text[end];
        begin = end + 1;
    }
    return result;
}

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
    if (changes.members > 0)
        CurveFromChanges(changes.change, changes.members, curve);
    return curve;
}


// The grid indices this shard computes, in blocks of at most `size`.
template<typename Row, typename Compute>
void RunBlocks(const ScanSetup& setup, Compute compute, const std::function<void(std::vector<Row>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    constexpr std::int64_t BlockSize = 1 << 14;
    std::vector<std::int64_t> indices;
    const std::int64_t count = setup.grid.Count();
    const std::int64_t total = count > setup.shardIndex ? (count - setup.shardIndex - 1) / setup.shardCount + 1 : 0;
    std::int64_t done = 0;
    std::int64_t next = setup.shardIndex;
    while (next < count) {
        indices.clear();
        for (; next < count && static_cast<std::int64_t>(indices.size()) < BlockSize; next += setup.shardCount)
            indices.push_back(next);
        std::vector<Row> rows(indices.size());
        std::atomic<std::size_t> cursor { 0 };
        std::atomic<std::int64_t> finished { 0 };
        std::mutex mutex;
        std::condition_variable allDone;
        auto work = [&] {
            for (std::size_t i; (i = cursor.fetch_add(1)) < indices.size();) {
                rows[i] = compute(indices[i]);
                if (finished.fetch_add(1) + 1 == static_cast<std::int64_t>(indices.size())) {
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
            lock.unlock();
            for (auto& worker : workers)
                worker.join();
        }
        done += static_cast<std::int64_t>(indices.size());
        if (progress)
            progress(done, total);
        block(rows);
    }
}

}

Settling Settle(const Curve& curve, double start)
{
    // The whole levels of the run: the start itself if it is whole, then
    // one level a step. A start with a fraction is no level of the map.
    const bool whole = start == std::floor(start);
    std::vector<int> levels;
    std::array<int, CurveLevels> firstSeen;
    firstSeen.fill(-1);
    int level = whole ? static_cast<int>(start) : MapLevel(curve, static_cast<int>(start));
    while (firstSeen[static_cast<std::size_t>(level)] < 0) {
        firstSeen[static_cast<std::size_t>(level)] = static_cast<int>(levels.size());
        levels.push_back(level);
        level = MapLevel(curve, level);
    }
    Settling settling;
    const int entered = firstSeen[static_cast<std::size_t>(level)];
    // The cycle in run order, from its smallest level on.
    std::vector<int> cycle(levels.begin() + entered, levels.end());
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    settling.final = cycle.front();
    settling.cycle = std::move(cycle);
    settling.steps = entered + (whole ? 0 : 1);
    return settling;
}

namespace {

std::int64_t PowerOfTen(int places)
{
    std::int64_t power = 1;
    while (places-- > 0)
        power *= 10;
    return power;
}

// A decimal "-12.345" or "1.5e-3" as whole units and its number of places,
// with no trailing zeros among the places ("2.50" is 25 and 1 place, "3e2"
// is 300 and 0 places). Nothing for a text that is no such number; a units
// count past `limit` is nothing too, and `tooLarge` says so.
std::optional<std::pair<std::int64_t, int>> DecimalUnits(const std::string& text, std::int64_t limit, bool& tooLarge)
{
    const std::size_t signs = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    const bool negative = text.starts_with('-');
    const std::size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
    // Zeros after the last nonzero place cost nothing ("40.000").
    std::string mantissa = text.substr(signs, exponentAt - signs);
    if (mantissa.find('.') != std::string::npos)
        while (mantissa.size() > 1 && mantissa.back() == '0')
            mantissa.pop_back();
    std::int64_t units = 0;
    int places = 0;
    bool point = false, digits = mantissa.find_first_of("0123456789") != std::string::npos;
    for (const char c : mantissa) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        if (units > (limit - (c - '0')) / 10) {
            tooLarge = true;
            return std::nullopt;
        }
        units = units * 10 + (c - '0');
        places += point;
    }
    if (!digits)
        return std::nullopt;
    if (exponentAt < text.size()) {
        const std::string exponentText = text.substr(exponentAt + 1);
        int exponent = 0;
        const char* begin = exponentText.data() + (exponentText.starts_with('+') ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, exponentText.data() + exponentText.size(), exponent);
        if (exponentText.empty() || error != std::errc() || end != exponentText.data() + exponentText.size())
            return std::nullopt;
        if (exponent > 400 || exponent < -400) {
            tooLarge = units != 0;
            return units == 0 ? std::optional(std::pair<std::int64_t, int> { 0, 0 }) : std::nullopt;
        }
        places -= exponent;
    }
    while (places > 0 && units % 10 == 0 && units != 0) {
        units /= 10;
        --places;
    }
    if (units == 0)
        places = 0;
    for (; places < 0; ++places) {
        if (units > limit / 10) {
            tooLarge = true;
            return std::nullopt;
        }
        units *= 10;
    }
    return std::pair { negative ? -units : units, places };
}

// `units` × 10^`places`, or nothing past `limit`.
std::optional<std::int64_t> Scaled(std::int64_t units, int places, std::int64_t limit)
{
    for (; places > 0; --places) {
        if (units > limit / 10 || units < -limit / 10)
            return std::nullopt;
        units *= 10;
    }
    return units;
}

}

std::optional<ScanGrid> ScanGrid::Parse(const std::string& fromText, const std::string& toText, const std::string& stepText, std::string* inexact)
{
    ScanGrid grid;
    double* targets[] = { &grid.from, &grid.to, &grid.step };
    const std::string* texts[] = { &fromText, &toText, &stepText };
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> number = ReadDecimal(*texts[i]);
        if (!number)
            return std::nullopt;
        *targets[i] = *number;
    }
    auto refuse = [&](const std::string& why) -> std::optional<ScanGrid> {
        if (inexact)
            *inexact = why;
        return std::nullopt;
    };
    const std::string tooMany = "FROM, TO and STEP written to the same places must each stay below 2^53 units of the last place "
                                "(about 16 digits), or the values are not exact";
    std::pair<std::int64_t, int> parsed[3];
    for (int i = 0; i < 3; ++i) {
        bool tooLarge = false;
        const auto units = DecimalUnits(*texts[i], MaxUnits - 1, tooLarge);
        if (!units)
            return tooLarge ? refuse(tooMany) : std::nullopt;
        if (units->second > MaxPlaces)
            return refuse("'" + *texts[i] + "' has more than 9 decimal places");
        parsed[i] = *units;
    }
    const int places = std::max({ parsed[0].second, parsed[1].second, parsed[2].second });
    std::int64_t* units[] = { &grid.fromUnits, &grid.toUnits, &grid.stepUnits };
    for (int i = 0; i < 3; ++i) {
        const auto scaled = Scaled(parsed[i].first, places - parsed[i].second, MaxUnits - 1);
        if (!scaled)
            return refuse(tooMany);
        *units[i] = *scaled;
    }
    grid.unit = PowerOfTen(places);
    return grid;
}

std::int64_t ScanGrid::Count() const
{
    if (stepUnits <= 0 || toUnits < fromUnits)
        return 0;
    return (toUnits - fromUnits) / stepUnits + 1;
}

double ScanGrid::Value(std::int64_t index) const
{
    // Both whole numbers are below 2^53, so each is exact in a double and
    // their quotient is the double nearest to the decimal.
    return static_cast<double>(fromUnits + index * stepUnits) / static_cast<double>(unit);
}

namespace {

// A value as it stands in a plan's text: a whole number in digits, any
// other in the shortest form that reads back exactly.
std::string PlanNumber(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        return std::string(text, result.ptr);
    }
    return Shortest(value);
}

}

std::string SubstituteVariable(const std::string& text, const std::string& variable, double value)
{
    return Substituted(text, variable, PlanNumber(value));
}

std::string ScanPlan::PartAt(Part part, double value) const
{
    const std::string& text = part == Part::Members ? members : distributions[static_cast<std::size_t>(part) - 1];
    return Substituted(text, variable, PlanNumber(value));
}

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
    if (error != std::errc() || end != members.data() + members.size() || count < 1 || count > MaxMembers)
        return fail(Part::Members);
    plan.members = count;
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
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && error == std::errc() && end == text.data() + text.size()
        && count >= 1 && count <= MaxMembers;
}

}

std::optional<ScanPlanProblem> FindScanPlanProblem(const ScanSetup& scan, const std::function<std::string(ScanPlan::Part)>& name)
{
    using Part = ScanPlan::Part;
    const auto isExit = [](Part part) { return part == Part::Exit0 || part == Part::Exit1; };
    const auto good = [&](Part part, const std::string& text) {
        return part == Part::Members ? MemberCount(text) : ParseDistribution(text, isExit(part)).has_value();
    };
    std::vector<Part> varied;
    for (const Part part : { Part::Members, Part::Entry0, Part::Exit0, Part::Entry1, Part::Exit1 }) {
        if (scan.plan.Mentions(part)) {
            varied.push_back(part);
            continue;
        }
        const std::string text = scan.plan.PartAt(part, 0);
        if (good(part, text))
            continue;
        if (part == Part::Members)
            return ScanPlanProblem { part, "must be a whole number 1 … " + std::to_string(MaxMembers) + " or the varied name, not '" + text + "'" };
        return ScanPlanProblem { part, "must be " + DistributionWords(isExit(part)) + " (SD not negative, LOW not above HIGH), not '" + text + "'" };
    }
    const bool membersVary = std::find(varied.begin(), varied.end(), Part::Members) != varied.end();
    if (membersVary && !scan.grid.Whole())
        return ScanPlanProblem { std::nullopt, "members vary in whole steps from a whole number" };
    const std::int64_t count = scan.grid.Count();
    for (std::int64_t index = scan.shardIndex; index < count; index += scan.shardCount) {
        const double value = scan.grid.Value(index);
        for (const Part part : varied) {
            const std::string text = scan.plan.PartAt(part, value);
            if (!good(part, text))
                return ScanPlanProblem { std::nullopt, "the plan makes no population at " + scan.plan.variable + " = " + ScanValueText(value, membersVary) + ": "
                        + name(part) + " " + text
                        + (part == Part::Members ? " (members must be a whole number 1 … 10000000)" : " (a negative spread, or LOW above HIGH)") };
        }
    }
    return std::nullopt;
}

std::string ScanValueText(double value, bool memberCount)
{
    if (memberCount)
        return PlanNumber(value);
    // A grid's value as a decimal is written, never in exponent form: 0.0005
    // beside 0.001, not 5e-04 (the shortest fixed text that reads back).
    return ShortestFixedDecimal(value);
}

std::uint64_t CrowdSeed(std::uint64_t seed, double value, int repeat)
{
    // FNV-1a over the value's shortest decimal: 3, 0.1 and 1e-05 read the
    // same whichever grid made them.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : Shortest(value == 0 ? 0.0 : value))
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return Mix(Mix(seed) ^ Mix(hash + static_cast<std::uint64_t>(repeat)));
}

void RunQuantileScan(const ScanSetup& setup, const std::function<void(std::vector<QuantileRow>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    RunBlocks<QuantileRow>(setup, [&](std::int64_t index) {
        const double value = setup.grid.Value(index);
        const PopulationPlan plan = *setup.plan.At(value);
        return QuantileRow { index, value, Settle(CurveOfCrowd(plan, setup.dataSet, Crowd::Quantile), setup.start) };
    }, block, progress);
}

void RunRandomScan(const ScanSetup& setup, const std::function<void(std::vector<RandomRow>&)>& block,
    const std::function<void(std::int64_t, std::int64_t)>& progress)
{
    RunBlocks<RandomRow>(setup, [&](std::int64_t index) {
        PopulationPlan plan = *setup.plan.At(setup.grid.Value(index));
        RandomRow row = *SettleRandomCrowds(plan, { setup.dataSet, setup.start, setup.seed, setup.grid.Value(index), setup.repeats });
        row.index = index;
        row.value = setup.grid.Value(index);
        return row;
    }, block, progress);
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
        PopulationPlan own = plan;
        for (int repeat; (repeat = cursor.fetch_add(1)) < count;) {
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
    if (finished.load() < count)
        return std::nullopt;

    RandomRow row;
    row.index = 0;
    row.crowds = count;
    for (int final : finals)
        ++row.histogram[static_cast<std::size_t>(final)];
    std::sort(finals.begin(), finals.end());
    double sum = 0;
    int aboveHalf = 0;
    for (int final : finals) {
        sum += final;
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
