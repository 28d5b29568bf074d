/*
 * Makes crowds of members, each with an entry and an exit value in two data sets, and reads and
 * prints the distributions behind those values. ValueOf turns a distribution into a whole number,
 * fed either by seeded random streams (Draw) or by evenly spaced probabilities (QuantileValue).
 * ForEachMember picks between the two and hands over four raw values per member, leaving the
 * clamping to its callers, which build a text, a member table or curve changes. Curve changes of a
 * quantile crowd skip that walk and search for runs of equal members instead.
 */
#include "Population.h"

#include "Decimal.h"
#include "MemberFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace tolvane {

namespace {

// splitmix64: small, fast and the same on every platform, unlike the
// standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t Next()
    {
        // The state moves on by a fixed odd step and so passes through all 2^64 values before it
        // repeats; the lines below scramble a copy and leave the state alone.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    double Normal()
    {
        // Box-Muller; 1 - Unit() lies in (0, 1], so the logarithm is finite.
        const double radius = std::sqrt(-2.0 * std::log(1.0 - Unit()));
        // A normal value takes two draws, the radius first and the angle second. Changing their
        // number or order would change the crowd a given seed produces.
        return radius * std::cos(2.0 * std::numbers::pi * Unit());
    }

private:
    std::uint64_t m_state;
};

std::optional<double> ParseReal(std::string_view text)
{
    return ReadDecimal(text);
}

std::optional<std::pair<double, double>> ParsePair(std::string_view text)
{
    // Splits at the first comma; a further comma stays in the second part for ParseReal to judge.
    auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto first = ParseReal(text.substr(0, comma));
    auto second = ParseReal(text.substr(comma + 1));
    if (!first || !second)
        return std::nullopt;
    return std::pair { *first, *second };
}

// The whole number a distribution gives member `member` from a share in
// [0, 1) for uniform and a standard normal value for normal, each asked for
// only when needed, so that a random draw takes from the stream exactly what
// it uses.
template <typename Share, typename StandardNormal>
long long ValueOf(const Distribution& distribution, std::int64_t member, Share share, StandardNormal standardNormal)
{
    switch (distribution.kind) {
    case Distribution::Kind::Normal:
        return std::llround(distribution.first + distribution.second * standardNormal());
    case Distribution::Kind::Uniform: {
        // Whole numbers inside the range are what counts: 1.5 to 4.2 gives 2, 3 and 4, and a share
        // of 0.5 gives 2 + floor(0.5 * 3) = 3.
        const double low = std::ceil(distribution.first);
        const double high = std::floor(distribution.second);
        // A range such as 1.2 to 1.8 holds no whole number, so its lower bound is rounded, here to
        // 1, and no share is asked for.
        if (high < low)
            return std::llround(distribution.first);
        return static_cast<long long>(low + std::floor(share() * (high - low + 1)));
    }
    case Distribution::Kind::Ladder:
        return member;
    case Distribution::Kind::Constant:
        return std::llround(distribution.first);
    case Distribution::Kind::Never:
        return NeverExits;
    }
    return 0;
}

long long Draw(const Distribution& distribution, Random& random, std::int64_t member)
{
    // The lambdas move the stream on when they are called, not before: normal takes two draws,
    // uniform at most one and the other kinds none.
    return ValueOf(
        distribution, member, [&] { return random.Unit(); }, [&] { return random.Normal(); });
}

// The largest magnitude ParseDistribution accepts for a number; it keeps the rounding and casts in
// ValueOf far inside the range of long long.
constexpr long long MaxValue = 1'000'000'000;

// The seed of column `column`'s stream.
std::uint64_t ColumnSeed(std::uint64_t seed, int column)
{
    // Adding 1 keeps the product from being zero for column 0, which would otherwise mix the plain
    // plan seed.
    Random mixer(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(column + 1)));
    return mixer.Next();
}

// The four values of one member, each drawn (or computed) in column order.
template <typename Value>
void MemberValues(const PopulationPlan& plan, Value&& value, long long values[4])
{
    // Callers rely on this order: they find a data set's entry at 2 * dataSetIndex and its exit
    // one place later.
    values[0] = value(plan.entry0);
    values[1] = value(plan.exit0);
    values[2] = value(plan.entry1);
    values[3] = value(plan.exit1);
}

// Visits every member's four values, drawn or computed. Each column (data
// set 0's entries, its exits, data set 1's entries, its exits) draws from a
// stream of its own, derived from the plan's seed and the column: a change
// to one column's distribution never moves another's values.
template <typename Visit>
void ForEachMember(const PopulationPlan& plan, Crowd crowd, Visit&& visit)
{
    Random streams[4] = { Random(ColumnSeed(plan.seed, 0)), Random(ColumnSeed(plan.seed, 1)), Random(ColumnSeed(plan.seed, 2)),
        Random(ColumnSeed(plan.seed, 3)) };
    long long values[4];
    // A member count of zero or less visits nobody, and callers end up with an empty result.
    for (std::int64_t member = 0; member < plan.members; ++member) {
        if (crowd == Crowd::Random) {
            values[0] = Draw(plan.entry0, streams[0], member);
            values[1] = Draw(plan.exit0, streams[1], member);
            values[2] = Draw(plan.entry1, streams[2], member);
            values[3] = Draw(plan.exit1, streams[3], member);
        } else {
            // All four values come from the same member number, so low entries go together with
            // low exits here, whereas the random columns vary independently of each other.
            MemberValues(
                plan, [&](const Distribution& d) { return QuantileValue(d, member, plan.members); }, values);
        }
        // The array is overwritten for the next member, so a visitor must copy what it wants to
        // keep.
        visit(values);
    }
}

}

double NormalQuantile(double p)
{
    // Wichura's algorithm AS 241 (PPND16), good to about 1e-16.
    const double q = p - 0.5;
    // The middle region, p from 0.075 to 0.925. The fraction depends on q squared and is
    // multiplied by q, so the result is 0 at p = 0.5 and symmetric around it.
    if (std::fabs(q) <= 0.425) {
        const double r = 0.180625 - q * q;
        return q * (((((((2509.0809287301226727 * r + 33430.575583588128105) * r + 67265.770927008700853) * r + 45921.953931549871457) * r + 13731.693765509461125) * r + 1971.5909503065514427) * r + 133.14166789178437745) * r + 3.387132872796366608)
            / (((((((5226.495278852545925 * r + 28729.085735721942674) * r + 39307.89580009271061) * r + 21213.794301586595867) * r
                     + 5394.1960214247511077)
                        * r
                    + 687.1870074920579083)
                       * r
                   + 42.313330701600911252)
                    * r
                + 1.0);
    }
    // In the tails r is computed from the distance to the nearer end, so both sides share the
    // formulas and the last line restores the sign. A p of exactly 0 or 1 would make r infinite.
    double r = std::sqrt(-std::log(q < 0 ? p : 1 - p));
    double value;
    // The outermost p in a crowd of ten million is 5e-8, where r is about 4.1, so such a crowd
    // stays in this branch.
    if (r <= 5) {
        r -= 1.6;
        value = (((((((7.7454501427834140764e-4 * r + 0.0227238449892691845833) * r + 0.24178072517745061177) * r + 1.27045825245236838258) * r
                       + 3.64784832476320460504)
                          * r
                      + 5.7694972214606914055)
                         * r
                     + 4.6303378461565452959)
                        * r
                    + 1.42343711074968357734)
            / (((((((1.05075007164441684324e-9 * r + 5.475938084995344946e-4) * r + 0.0151986665636164571966) * r + 0.14810397642748007459) * r
                     + 0.68976733498510000455)
                        * r
                    + 1.6763848301838038494)
                       * r
                   + 2.05319162663775882187)
                    * r
                + 1.0);
    } else {
        r -= 5;
        value = (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r + 0.0012426609473880784386) * r + 0.026532189526576123093) * r
                       + 0.29656057182850489123)
                          * r
                      + 1.7848265399172913358)
                         * r
                     + 5.4637849111641143699)
                        * r
                    + 6.6579046435011037772)
            / (((((((2.04426310338993978564e-15 * r + 1.4215117583164458887e-7) * r + 1.8463183175100546818e-5) * r + 7.868691311456132591e-4) * r
                     + 0.0148753612908506148525)
                        * r
                    + 0.13692988092273580531)
                       * r
                   + 0.59983220655588793769)
                    * r
                + 1.0);
    }
    return q < 0 ? -value : value;
}

long long QuantileValue(const Distribution& distribution, std::int64_t member, std::int64_t members)
{
    // The half step puts each member in the middle of its slice and keeps p off 0 and 1, where
    // NormalQuantile has no finite answer. With 4 members p is 0.125, 0.375, 0.625 and 0.875, and
    // uniform:0,3 gives 0, 1, 2 and 3.
    const double p = (static_cast<double>(member) + 0.5) / static_cast<double>(members);
    return ValueOf(
        distribution, member, [p] { return p; }, [p] { return NormalQuantile(p); });
}

std::string DistributionWords(bool exit)
{
    return std::string("normal:MEAN,SD, uniform:LOW,HIGH, ladder, const:V") + (exit ? ", or never" : "");
}

std::string DistributionText(const Distribution& distribution)
{
    const auto number = [](double value) { return ShortestDecimal(value); };
    switch (distribution.kind) {
    case Distribution::Kind::Normal:
        return "normal:" + number(distribution.first) + "," + number(distribution.second);
    case Distribution::Kind::Uniform:
        return "uniform:" + number(distribution.first) + "," + number(distribution.second);
    case Distribution::Kind::Ladder:
        return "ladder";
    case Distribution::Kind::Constant:
        return "const:" + number(distribution.first);
    case Distribution::Kind::Never:
        break;
    }
    return "never";
}

std::optional<Distribution> ParseDistribution(std::string_view text, bool exit)
{
    using Kind = Distribution::Kind;
    if (text == "ladder")
        return Distribution { Kind::Ladder };
    if (text == "never")
        return exit ? std::optional(Distribution { Kind::Never }) : std::nullopt;
    if (text.starts_with("const:")) {
        auto value = ParseReal(text.substr(6));
        if (!value || std::fabs(*value) > MaxValue)
            return std::nullopt;
        return Distribution { Kind::Constant, *value };
    }
    bool normal = text.starts_with("normal:");
    bool uniform = text.starts_with("uniform:");
    if (!normal && !uniform)
        return std::nullopt;
    // Skips the 7 characters of "normal:" or the 8 of "uniform:", so the pair starts right after
    // the colon.
    auto pair = ParsePair(text.substr(normal ? 7 : 8));
    if (!pair || std::fabs(pair->first) > MaxValue || std::fabs(pair->second) > MaxValue)
        return std::nullopt;
    if (normal && pair->second < 0)
        return std::nullopt;
    if (uniform && pair->first > pair->second)
        return std::nullopt;
    return Distribution { normal ? Kind::Normal : Kind::Uniform, pair->first, pair->second };
}

std::string GeneratePopulation(const PopulationPlan& plan, Crowd crowd)
{
    std::string text;
    // The longest line, "100 999 100 999" and its newline, is 16 bytes. The max keeps a negative
    // member count from turning into a huge unsigned size.
    text.reserve(static_cast<std::size_t>(std::max<std::int64_t>(plan.members, 0)) * 16);
    ForEachMember(plan, crowd, [&](const long long values[4]) {
        for (int column = 0; column < 4; ++column) {
            // Even columns are entries and odd ones exits. An exit drawn as 1200 is clamped to
            // NeverExits and so reads as one that never comes.
            const long long high = column % 2 == 0 ? 100LL : static_cast<long long>(NeverExits);
            text += std::to_string(std::clamp(values[column], 0LL, high));
            text += column < 3 ? ' ' : '\n';
        }
    });
    return text;
}

MemberTable CrowdMembers(const PopulationPlan& plan, int dataSetIndex, Crowd crowd)
{
    MemberTable table;
    // Data set 0 uses columns 0 and 1, data set 1 columns 2 and 3; an index other than 0 or 1
    // would reach outside the four values.
    const int column = 2 * dataSetIndex;
    ForEachMember(plan, crowd, [&](const long long values[4]) {
        ++table.RowCount;
        const long long entry = std::clamp(values[column], 0LL, 100LL);
        // Needs no clamping, as an exit outside the range from entry + 1 to 100 becomes
        // NeverExits: with entry 40, exits of 40 and 130 never come, while 41 is kept.
        const long long exit = values[column + 1];
        table.Add(static_cast<std::int32_t>(entry), exit <= entry || exit > 100 ? NeverExits : static_cast<std::int32_t>(exit));
    });
    return table;
}

namespace {

// A quantile crowd's values never fall from one member to the next, so the
// members come in runs with the same entry and exit as far as the curve can
// tell: entries clamped to 0 … 100, exits to 0 … 101 (101: never within the
// curve). Each run is found by a galloping search, so a
// crowd of a million costs a few thousand quantiles, not a million.
CrowdChanges QuantileChanges(const PopulationPlan& plan, int dataSetIndex)
{
    const Distribution& entryPlan = dataSetIndex == 0 ? plan.entry0 : plan.entry1;
    const Distribution& exitPlan = dataSetIndex == 0 ? plan.exit0 : plan.exit1;
    // Clamping merges all members beyond the same end of the curve, which makes the runs longer,
    // and turns the entry into a valid index.
    auto entryAt = [&](std::int64_t k) { return std::clamp(QuantileValue(entryPlan, k, plan.members), 0LL, 100LL); };
    auto exitAt = [&](std::int64_t k) { return std::clamp(QuantileValue(exitPlan, k, plan.members), 0LL, 101LL); };
    CrowdChanges result;
    for (std::int64_t k = 0; k < plan.members;) {
        const long long entry = entryAt(k);
        const long long exit = exitAt(k);
        // As values never fall, a match at m means that everyone between k and m matches too; the
        // search depends on this to skip members.
        auto same = [&](std::int64_t m) { return entryAt(m) == entry && exitAt(m) == exit; };
        // The last member of the run: gallop, then halve.
        std::int64_t last = k;
        // In a large crowd with a run from 0 to 9, last goes 1, 3, 7, the probe at 15 fails, and
        // halving tries 11, 9 and 10 to settle on 9.
        std::int64_t stride = 1;
        while (last + stride < plan.members && same(last + stride)) {
            last += stride;
            stride *= 2;
        }
        // From here last is a member that matches, and beyond is one that does not or the end of
        // the crowd. Halving keeps this true until the two are neighbours.
        std::int64_t beyond = std::min(last + stride, plan.members);
        while (beyond - last > 1) {
            const std::int64_t middle = last + (beyond - last) / 2;
            (same(middle) ? last : beyond) = middle;
        }
        const std::int64_t count = last - k + 1;
        // Books the whole run at once. Summing change from 0 up to i gives the members whose entry
        // is at most i, less those whose exit has come by then.
        result.change[static_cast<std::size_t>(entry)] += count;
        result.entries[static_cast<std::size_t>(entry)] += count;
        // An exit clamped to 101 is dropped here instead of being used as an index, and so is one
        // not above the entry; such members are never subtracted again.
        if (exit > entry && exit <= 100) {
            result.change[static_cast<std::size_t>(exit)] -= count;
            result.exits[static_cast<std::size_t>(exit)] += count;
        }
        result.members += count;
        k = last + 1;
    }
    return result;
}

}

void ForEachCrowdMember(const PopulationPlan& plan, Crowd crowd, const std::function<void(const long long values[4])>& visit)
{
    ForEachMember(plan, crowd, visit);
}

CrowdChanges CrowdCurveChanges(const PopulationPlan& plan, int dataSetIndex, Crowd crowd)
{
    // Random values come in no order, so there are no runs to search for and each member has to be
    // visited below.
    if (crowd == Crowd::Quantile)
        return QuantileChanges(plan, dataSetIndex);
    CrowdChanges result;
    const int column = 2 * dataSetIndex;
    ForEachMember(plan, crowd, [&](const long long values[4]) {
        // The same entry clamping and exit test as in CrowdMembers, so the curve and the table
        // describe the same crowd.
        const long long entry = std::clamp(values[column], 0LL, 100LL);
        const long long exit = values[column + 1];
        ++result.change[static_cast<std::size_t>(entry)];
        ++result.entries[static_cast<std::size_t>(entry)];
        if (exit > entry && exit <= 100) {
            --result.change[static_cast<std::size_t>(exit)];
            ++result.exits[static_cast<std::size_t>(exit)];
        }
        // Counts everyone, including those whose entry was clamped to 100 and those without a
        // counted exit.
        ++result.members;
    });
    return result;
}

}
