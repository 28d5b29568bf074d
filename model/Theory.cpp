#include "Theory.h"

#include "Decimal.h"
#include "Erfc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace tolvane {

namespace {

// COUNT numbers apart by commas, each finite.
std::optional<std::vector<double>> Numbers(std::string_view text, std::size_t count)
{
    std::vector<double> numbers;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const std::optional<double> value = ReadDecimal(part);
        if (!value)
            return std::nullopt;
        numbers.push_back(*value);
        if (comma == std::string_view::npos)
            break;
        text = text.substr(comma + 1);
    }
    if (numbers.size() != count)
        return std::nullopt;
    return numbers;
}

// P(a node of degree k with m active neighbours takes part).
double Moved(const std::vector<std::pair<int, double>>& entries, long long m, long long k)
{
    double share = 0;
    for (const auto& [entry, probability] : entries)
        if (k == 0 ? entry <= 0 : 10000 * m >= static_cast<long long>(entry) * k)
            share += probability;
    return share;
}

// The chance that a node of degree k, with n of its neighbours each taking
// part with chance q, is moved: Σ over m of Binomial(n, m, q) · P(moved by
// m of k). The binomial is summed only where it is not negligible (within
// ten standard deviations and 40 terms of its mode), and the thresholds are met
// in order along it, so a degree costs its binomial's spread, not k²: any
// degree is answered in memory that grows with the degree alone.
class Movers {
public:
    explicit Movers(const std::vector<std::pair<int, double>>& entries)
        : m_entries(entries)
    {
        std::sort(m_entries.begin(), m_entries.end());
    }

    double Moved(std::size_t k, std::size_t n, double q) const
    {
        const auto degree = static_cast<long long>(k);
        // The fewest active neighbours that move a node of each entry.
        auto need = [&](int entry) -> long long {
            if (degree == 0)
                return entry <= 0 ? 0 : 1;
            return (static_cast<long long>(entry) * degree + 9999) / 10000;
        };
        if (q <= 0 || q >= 1) {
            const long long m = q <= 0 ? 0 : static_cast<long long>(n);
            double share = 0;
            for (const auto& [entry, probability] : m_entries)
                if (need(entry) <= m)
                    share += probability;
            return share;
        }
        // Where the binomial is not negligible: its mode, and as far either
        // side as terms above 1e-18 of the mode's reach (Chernoff: well
        // within ten standard deviations and a few terms).
        const auto total = static_cast<long long>(n);
        const double spread = std::sqrt(static_cast<double>(n) * q * (1 - q));
        const long long mode = std::min(total, static_cast<long long>(std::floor((static_cast<double>(n) + 1) * q)));
        const long long reach = static_cast<long long>(std::ceil(10 * spread)) + 40;
        const long long low = std::max(0LL, mode - reach), high = std::min(total, mode + reach);
        // Thresholds below the window are met for sure, those above it not
        // at all: only those inside it need the terms.
        double share = 0;
        bool inside = false;
        for (const auto& [entry, probability] : m_entries) {
            const long long t = need(entry);
            if (t <= low)
                share += probability;
            else if (t <= high)
                inside = true;
        }
        if (!inside)
            return share;
        // The terms from the mode outwards by the ratio of neighbours, then
        // each threshold's tail P(m ≥ t) as its need is passed.
        const double ratio = q / (1 - q);
        std::vector<double>& terms = m_terms;
        terms.assign(static_cast<std::size_t>(high - low + 1), 0);
        terms[static_cast<std::size_t>(mode - low)] = std::exp(std::lgamma(static_cast<double>(total) + 1) - std::lgamma(static_cast<double>(mode) + 1)
            - std::lgamma(static_cast<double>(total - mode) + 1) + static_cast<double>(mode) * std::log(q) + static_cast<double>(total - mode) * std::log1p(-q));
        for (long long m = mode; m > low; --m)
            terms[static_cast<std::size_t>(m - 1 - low)] = terms[static_cast<std::size_t>(m - low)] * static_cast<double>(m) / (static_cast<double>(total - m + 1) * ratio);
        for (long long m = mode; m < high; ++m)
            terms[static_cast<std::size_t>(m + 1 - low)] = terms[static_cast<std::size_t>(m - low)] * static_cast<double>(total - m) * ratio / static_cast<double>(m + 1);
        // Summed from the top down, so that a small tail keeps its digits.
        double tail = 0;
        long long at = high + 1;
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
            const long long t = need(entry->first);
            if (t > high)
                continue;
            if (t <= low)
                break;
            while (at > t) {
                --at;
                tail += terms[static_cast<std::size_t>(at - low)];
            }
            share += entry->second * tail;
        }
        return share;
    }

private:
    std::vector<std::pair<int, double>> m_entries;
    // The binomial's terms, kept between calls to save allocations.
    mutable std::vector<double> m_terms;
};

}

std::vector<double> DegreeDistribution::Probabilities() const
{
    std::vector<double> p;
    switch (kind) {
    case Kind::Poisson: {
        const int last = static_cast<int>(mean + 12 * std::sqrt(mean) + 30);
        for (int k = 0; k <= last; ++k)
            p.push_back(std::exp(k * std::log(std::max(mean, 1e-300)) - mean - std::lgamma(k + 1.0)));
        if (mean == 0)
            p = { 1.0 };
        break;
    }
    case Kind::Regular:
        p.assign(static_cast<std::size_t>(regular) + 1, 0.0);
        p.back() = 1;
        break;
    case Kind::Given:
        p = given.empty() ? std::vector<double> { 1.0 } : given;
        break;
    case Kind::PowerLaw: {
        p.assign(static_cast<std::size_t>(high) + 1, 0.0);
        double sum = 0;
        for (int k = low; k <= high; ++k)
            sum += p[static_cast<std::size_t>(k)] = std::pow(k, -gamma);
        for (double& value : p)
            value /= sum;
        break;
    }
    }
    return p;
}

std::optional<std::vector<std::pair<int, double>>> EntryProbabilities(const Distribution& entry)
{
    std::vector<std::pair<int, double>> entries;
    switch (entry.kind) {
    case Distribution::Kind::Constant:
        entries.emplace_back(static_cast<int>(std::clamp(std::llround(entry.first * 100), 0LL, 10000LL)), 1.0);
        return entries;
    case Distribution::Kind::Uniform: {
        const long long low = std::llround(std::ceil(entry.first)), high = std::llround(std::floor(entry.second));
        if (high < low)
            return std::nullopt;
        for (long long value = low; value <= high; ++value)
            entries.emplace_back(static_cast<int>(std::clamp(value, 0LL, 100LL) * 100), 1.0 / static_cast<double>(high - low + 1));
        return entries;
    }
    case Distribution::Kind::Normal: {
        // Rounded to whole percents, the tails at 0 and 100.
        auto below = [&](double x) { return entry.second > 0 ? 0.5 * Erfc(-(x - entry.first) / (entry.second * std::sqrt(2.0))) : (x > entry.first ? 1.0 : 0.0); };
        for (int value = 0; value <= 100; ++value) {
            const double low = value == 0 ? 0 : below(value - 0.5);
            const double high = value == 100 ? 1 : below(value + 0.5);
            if (high > low)
                entries.emplace_back(value * 100, high - low);
        }
        return entries;
    }
    default:
        return std::nullopt;
    }
}

double CascadeCondition(const DegreeDistribution& degrees, const std::vector<std::pair<int, double>>& entries)
{
    const std::vector<double> p = degrees.Probabilities();
    double z = 0, sum = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        z += static_cast<double>(k) * p[k];
        if (k >= 2)
            sum += static_cast<double>(k) * static_cast<double>(k - 1) * Moved(entries, 1, static_cast<long long>(k)) * p[k];
    }
    return z > 0 ? sum / z : 0;
}

CascadeTheory CascadeTheoryOf(const DegreeDistribution& degrees, const std::vector<std::pair<int, double>>& entries, double seedFraction)
{
    const std::vector<double> p = degrees.Probabilities();
    double z = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
        z += static_cast<double>(k) * p[k];
    CascadeTheory theory;
    theory.condition = CascadeCondition(degrees, entries);
    theory.possible = theory.condition > 1;
    // Nodes that join with no neighbour at all.
    const double own = Moved(entries, 0, 1);
    if (own > 0 && z > 0) {
        double sum = 0;
        for (std::size_t k = 2; k < p.size(); ++k)
            sum += static_cast<double>(k) * static_cast<double>(k - 1) * (Moved(entries, 1, static_cast<long long>(k)) - own) * p[k];
        theory.conditionBeyondOwn = sum / z;
    }

    // q: the chance that a neighbour reached along an edge takes part, from
    // the seeds on (or from those who join on their own); iterated to its
    // fixed point (Gleeson and Cahalane's equations for a seed fraction).
    const bool vanishing = seedFraction <= 0;
    if (vanishing && !theory.possible && own <= 0)
        return theory;
    const double rho0 = vanishing ? 0 : seedFraction;
    const Movers movers(entries);
    double q = vanishing ? (theory.possible ? 1e-9 : 0) : rho0;
    for (int round = 0; round < 100000; ++round) {
        double next = 0;
        if (z > 0)
            for (std::size_t k = 1; k < p.size(); ++k)
                if (p[k] >= 1e-300)
                    next += static_cast<double>(k) * p[k] / z * movers.Moved(k, k - 1, q);
        next = rho0 + (1 - rho0) * next;
        // Relative to q: a seed as small as a double holds grows for many
        // rounds by steps far below any absolute tolerance.
        const bool done = std::abs(next - q) <= 1e-13 * next;
        q = next;
        if (done)
            break;
    }
    double final = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
        if (p[k] >= 1e-300)
            final += p[k] * movers.Moved(k, k, q);
    // A share, summed: it may round a hair past everyone (100.0000000000043).
    theory.final = std::clamp(100 * (rho0 + (1 - rho0) * final), 0.0, 100.0);
    return theory;
}

std::optional<std::pair<double, double>> CascadeWindow(const std::vector<std::pair<int, double>>& entries, double maxMean)
{
    auto condition = [&](double z) {
        DegreeDistribution degrees;
        degrees.mean = z;
        return CascadeCondition(degrees, entries);
    };
    // A grid of 0.01 finds the window; its ends are then halved down to two
    // neighbouring doubles.
    const int steps = static_cast<int>(std::lround(maxMean * 100));
    std::optional<int> first, last;
    for (int step = 1; step <= steps; ++step) {
        if (condition(step / 100.0) > 1) {
            if (!first)
                first = step;
            last = step;
        } else if (first) {
            break;
        }
    }
    if (!first)
        return std::nullopt;
    // Of the two neighbours that part the condition's sides, the one whose
    // condition is nearer 1 (the outer one on a tie: const:0's lower end
    // is 1 itself, where the condition is exactly 1).
    auto edge = [&](double inside, double outside) {
        for (;;) {
            const double middle = inside + (outside - inside) / 2;
            if (middle == inside || middle == outside)
                break;
            (condition(middle) > 1 ? inside : outside) = middle;
        }
        return std::abs(condition(inside) - 1) < std::abs(condition(outside) - 1) ? inside : outside;
    };
    const double low = edge(*first / 100.0, (*first - 1) / 100.0);
    // Still possible at the search's end: the window has no upper end there.
    const double high = *last == steps ? std::numeric_limits<double>::infinity() : edge(*last / 100.0, (*last + 1) / 100.0);
    return std::pair { low, high };
}

std::optional<DegreeDistribution> ParseDegrees(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::string kind = text.substr(0, colon);
    const std::string_view rest = std::string_view(text).substr(colon + 1);
    DegreeDistribution degrees;
    if (kind == "poisson") {
        const auto numbers = Numbers(rest, 1);
        if (!numbers || (*numbers)[0] < 0 || (*numbers)[0] > 10000)
            return std::nullopt;
        degrees.mean = (*numbers)[0];
        return degrees;
    }
    if (kind == "regular") {
        const auto numbers = Numbers(rest, 1);
        if (!numbers || (*numbers)[0] < 0 || (*numbers)[0] > 100000 || (*numbers)[0] != std::floor((*numbers)[0]))
            return std::nullopt;
        degrees.kind = DegreeDistribution::Kind::Regular;
        degrees.regular = static_cast<int>((*numbers)[0]);
        return degrees;
    }
    if (kind == "powerlaw") {
        const auto numbers = Numbers(rest, 3);
        if (!numbers)
            return std::nullopt;
        const double gamma = (*numbers)[0], low = (*numbers)[1], high = (*numbers)[2];
        if (gamma <= 0 || low < 1 || high < low || high > 100000 || low != std::floor(low) || high != std::floor(high))
            return std::nullopt;
        degrees.kind = DegreeDistribution::Kind::PowerLaw;
        degrees.gamma = gamma;
        degrees.low = static_cast<int>(low);
        degrees.high = static_cast<int>(high);
        return degrees;
    }
    return std::nullopt;
}

std::optional<double> ParseSeedFraction(const std::string& text)
{
    const auto numbers = text.rfind("random:", 0) == 0 ? Numbers(std::string_view(text).substr(7), 1) : std::nullopt;
    if (!numbers || !((*numbers)[0] >= 0 && (*numbers)[0] <= 1))
        return std::nullopt;
    return (*numbers)[0];
}

}
