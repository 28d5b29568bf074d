#include "Theory.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

// P(a node of degree k with m active neighbours takes part).
double Moved(const std::vector<std::pair<int, double>>& entries, long long m, long long k)
{
    double share = 0;
    for (const auto& [entry, probability] : entries)
        if (k == 0 ? entry <= 0 : 10000 * m >= static_cast<long long>(entry) * k)
            share += probability;
    return share;
}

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
        auto below = [&](double x) { return entry.second > 0 ? 0.5 * std::erfc(-(x - entry.first) / (entry.second * std::sqrt(2.0))) : (x > entry.first ? 1.0 : 0.0); };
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

    // q: the chance that a neighbour reached along an edge takes part, from
    // the seeds on; iterated to its fixed point (Gleeson and Cahalane's
    // equations for a seed fraction).
    const bool vanishing = seedFraction <= 0;
    if (vanishing && !theory.possible)
        return theory;
    const double rho0 = vanishing ? 0 : seedFraction;
    std::vector<std::vector<double>> moved(p.size());
    for (std::size_t k = 0; k < p.size(); ++k)
        for (std::size_t m = 0; m <= k; ++m)
            moved[k].push_back(Moved(entries, static_cast<long long>(m), static_cast<long long>(k)));
    auto binomial = [](std::size_t n, std::size_t m, double q) {
        return std::exp(std::lgamma(n + 1.0) - std::lgamma(m + 1.0) - std::lgamma(n - m + 1.0) + (m ? m * std::log(q) : 0.0)
            + (n - m ? (n - m) * std::log1p(-q) : 0.0));
    };
    double q = vanishing ? 1e-9 : rho0;
    for (int round = 0; round < 100000; ++round) {
        double next = 0;
        if (z > 0) {
            for (std::size_t k = 1; k < p.size(); ++k) {
                if (p[k] < 1e-300)
                    continue;
                double inner = 0;
                for (std::size_t m = 0; m < k; ++m)
                    inner += (q >= 1 ? (m == k - 1 ? 1.0 : 0.0) : binomial(k - 1, m, q)) * moved[k][m];
                next += static_cast<double>(k) * p[k] / z * inner;
            }
        }
        next = rho0 + (1 - rho0) * next;
        const bool done = std::abs(next - q) < 1e-13;
        q = next;
        if (done)
            break;
    }
    double final = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        double inner = 0;
        for (std::size_t m = 0; m <= k; ++m)
            inner += (q >= 1 ? (m == k ? 1.0 : 0.0) : binomial(k, m, q)) * moved[k][m];
        final += p[k] * inner;
    }
    theory.final = 100 * (rho0 + (1 - rho0) * final);
    return theory;
}

std::optional<std::pair<double, double>> CascadeWindow(const std::vector<std::pair<int, double>>& entries, double maxMean)
{
    auto holds = [&](double z) {
        DegreeDistribution degrees;
        degrees.mean = z;
        return CascadeCondition(degrees, entries) > 1;
    };
    // A grid of 0.01, then each edge halved down to 1e-6.
    std::optional<double> first, last;
    for (int step = 1; step <= static_cast<int>(std::lround(maxMean * 100)); ++step) {
        const double z = step / 100.0;
        if (holds(z)) {
            if (!first)
                first = z;
            last = z;
        } else if (first) {
            break;
        }
    }
    if (!first)
        return std::nullopt;
    auto edge = [&](double inside, double outside) {
        while (std::abs(inside - outside) > 1e-7) {
            const double middle = (inside + outside) / 2;
            (holds(middle) ? inside : outside) = middle;
        }
        return inside;
    };
    return std::pair { edge(*first, *first - 0.01), edge(*last, *last + 0.01) };
}

}
