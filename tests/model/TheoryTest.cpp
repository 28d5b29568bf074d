#include "model/Theory.h"

#include "model/Network.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane {
namespace {

std::vector<std::pair<int, double>> Constant(double percent)
{
    return *EntryProbabilities({ Distribution::Kind::Constant, percent });
}

TEST(Theory, TheWindowOfAUniformThresholdIsWhereTheConditionCrossesOne)
{
    // At 18 % a node is moved by one neighbour when its degree is at most 5,
    // so for Poisson degrees the condition is z · P(K ≤ 3) with K ~ Poisson(z):
    // the window's ends are where that is 1.
    const auto f = [](double z) { return z * std::exp(-z) * (1 + z + z * z / 2 + z * z * z / 6) - 1; };
    auto root = [&](double low, double high) {
        for (int i = 0; i < 200; ++i) {
            const double middle = (low + high) / 2;
            ((f(low) < 0) == (f(middle) < 0) ? low : high) = middle;
        }
        return low;
    };
    const auto window = CascadeWindow(Constant(18));
    ASSERT_TRUE(window);
    EXPECT_NEAR(window->first, root(1, 2), 1e-5);
    EXPECT_NEAR(window->second, root(4, 7), 1e-5);
    // The values the README quotes.
    EXPECT_NEAR(window->first, 1.0207, 1e-4);
    EXPECT_NEAR(window->second, 5.7647, 1e-4);
    // No window when nobody is moved by one neighbour of two.
    EXPECT_FALSE(CascadeWindow(Constant(51)).has_value());
    // To the last digits: the roots above to 17 digits (from the closed
    // form at 40 digits), each end within two ulps.
    EXPECT_NEAR(window->first, 1.0207039085137266, 4.5e-16);
    EXPECT_NEAR(window->second, 5.7646770871617157, 1.8e-15);
}

TEST(Theory, AWindowsEndsAreItsOwnNotTheSearchs)
{
    // Everyone joins with no neighbour at all: the condition is z, above 1
    // from 1 on (to the last digits of the sums) and for ever.
    const auto everyone = CascadeWindow(Constant(0));
    ASSERT_TRUE(everyone);
    EXPECT_NEAR(everyone->first, 1.0, 4.5e-16);
    EXPECT_TRUE(std::isinf(everyone->second));
    // Normal entries around 10 %: still possible at z = 100, so no upper end
    // (it once said 100.00999992370606, the search's bound).
    const auto normal = CascadeWindow(*EntryProbabilities({ Distribution::Kind::Normal, 10, 10 }));
    ASSERT_TRUE(normal);
    EXPECT_TRUE(std::isinf(normal->second));
}

TEST(Theory, NodesThatJoinOnTheirOwnAreCountedApartAndStartTheFinalLevel)
{
    // Entries normal around 5 with spread 10: a third of the nodes join with
    // no neighbour at all. Watts's condition counts them (1.18, above 1);
    // left out, as the final-size map linearised at q = 0 has it, the sum
    // is 0.79 (both figures from an independent implementation).
    DegreeDistribution sparse;
    sparse.mean = 1.2;
    const CascadeTheory low = CascadeTheoryOf(sparse, *EntryProbabilities({ Distribution::Kind::Normal, 5, 10 }), 0);
    EXPECT_NEAR(low.condition, 1.1819, 1e-4);
    ASSERT_TRUE(low.conditionBeyondOwn);
    EXPECT_NEAR(*low.conditionBeyondOwn, 0.7903, 1e-4);
    // Around 30 with spread 10 on mean degree 4, no global cascade, but the
    // 0.16 % at threshold 0 join and bring some neighbours: 0.87 %, not 0.
    DegreeDistribution four;
    four.mean = 4;
    const CascadeTheory own = CascadeTheoryOf(four, *EntryProbabilities({ Distribution::Kind::Normal, 30, 10 }), 0);
    EXPECT_FALSE(own.possible);
    EXPECT_NEAR(own.final, 0.87, 0.01);
    // Nobody at 0: nothing said apart, and no final level without a cascade.
    const CascadeTheory none = CascadeTheoryOf(four, Constant(30), 0);
    EXPECT_FALSE(none.conditionBeyondOwn);
    EXPECT_EQ(none.final, 0.0);
}

TEST(Theory, AFinalLevelNeverPassesEveryone)
{
    // Summed shares round a hair past 1 (100.0000000000043 and
    // 100.00000000000003 before): the final level is at most 100.
    DegreeDistribution dense;
    dense.mean = 100;
    const CascadeTheory normal = CascadeTheoryOf(dense, *EntryProbabilities({ Distribution::Kind::Normal, 10, 10 }), 0);
    EXPECT_LE(normal.final, 100.0);
    EXPECT_GT(normal.final, 99.99);
    DegreeDistribution four;
    four.mean = 4;
    const double everyone = CascadeTheoryOf(four, Constant(0), 0).final;
    EXPECT_LE(everyone, 100.0);
    EXPECT_NEAR(everyone, 100.0, 1e-12);
}

TEST(Theory, RegularGraphsAreCountedByHand)
{
    // Degree K, everyone moved by one neighbour while 1/K ≥ 18 %: the
    // condition is K − 1, above 1 from K = 3 to 5; at K = 6 nobody moves.
    DegreeDistribution degrees;
    degrees.kind = DegreeDistribution::Kind::Regular;
    for (int k = 2; k <= 6; ++k) {
        degrees.regular = k;
        const CascadeTheory theory = CascadeTheoryOf(degrees, Constant(18), 0);
        EXPECT_DOUBLE_EQ(theory.condition, k <= 5 ? k - 1.0 : 0.0) << k;
        EXPECT_EQ(theory.possible, k >= 3 && k <= 5) << k;
        if (theory.possible) {
            EXPECT_NEAR(theory.final, 100, 1e-6) << k;
        }
    }
    // Where a node needs all its six neighbours, 1 % of seeds move almost
    // nobody else: (1 %)^6 of the rest.
    degrees.regular = 6;
    EXPECT_NEAR(CascadeTheoryOf(degrees, Constant(100), 0.01).final, 1, 1e-9);
}

TEST(Theory, TheFinalSizeMatchesSimulatedCascades)
{
    // Erdős–Rényi, mean degree 4, 18 %: the runs that go global end where
    // the theory says, within a point.
    DegreeDistribution degrees;
    degrees.mean = 4;
    const double expected = CascadeTheoryOf(degrees, Constant(18), 0).final;
    const std::uint32_t n = 20000;
    // A graph drawn by pairs, as the graph library's would be.
    std::uint64_t state = 12345;
    auto next = [&] {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    const Adjacency graph = BuildAdjacency(n, false, [&](const auto& edge) {
        state = 12345;
        for (std::uint32_t e = 0; e < 2 * n; ++e)
            edge(static_cast<std::uint32_t>(next() % n), static_cast<std::uint32_t>(next() % n));
    });
    const NodeThresholds thresholds { std::vector<std::int32_t>(n, 1800), std::vector<std::int32_t>(n, NodeThresholds::NeverLeaves) };
    int global = 0;
    for (std::uint32_t seed = 0; seed < 40 && global < 5; ++seed) {
        const NetworkRun run = RunNetwork(graph, thresholds, { seed * 499 % n }, {}, {});
        if (run.Final() > 10) {
            ++global;
            EXPECT_NEAR(run.Final(), expected, 1.5);
        }
    }
    EXPECT_GT(global, 0);
}

// The equations as written: every binomial term from lgamma, every m of
// every k, the fixed point iterated from below.
double NaiveFinal(const std::vector<double>& p, const std::vector<std::pair<int, double>>& entries, double rho0)
{
    auto moved = [&](long long m, long long k) {
        double share = 0;
        for (const auto& [entry, probability] : entries)
            if (k == 0 ? entry <= 0 : 10000 * m >= static_cast<long long>(entry) * k)
                share += probability;
        return share;
    };
    auto binomial = [](double n, double m, double q) {
        return std::exp(std::lgamma(n + 1) - std::lgamma(m + 1) - std::lgamma(n - m + 1) + (m > 0 ? m * std::log(q) : 0) + (n - m > 0 ? (n - m) * std::log1p(-q) : 0));
    };
    double z = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
        z += static_cast<double>(k) * p[k];
    double q = rho0;
    for (int round = 0; round < 100000; ++round) {
        double next = 0;
        for (std::size_t k = 1; k < p.size(); ++k)
            for (std::size_t m = 0; m < k; ++m)
                next += static_cast<double>(k) * p[k] / z * binomial(static_cast<double>(k - 1), static_cast<double>(m), q) * moved(static_cast<long long>(m), static_cast<long long>(k));
        next = rho0 + (1 - rho0) * next;
        const bool done = std::abs(next - q) <= 1e-14 * next;
        q = next;
        if (done)
            break;
    }
    double final = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
        for (std::size_t m = 0; m <= k; ++m)
            final += p[k] * binomial(static_cast<double>(k), static_cast<double>(m), q) * moved(static_cast<long long>(m), static_cast<long long>(k));
    return 100 * (rho0 + (1 - rho0) * final);
}

TEST(Theory, TheFinalSizeIsTheEquationsAsWritten)
{
    // The theory sums each degree's binomial only where it counts; the
    // equations summed term by term give the same final level.
    struct Case {
        DegreeDistribution degrees;
        Distribution entry;
        double seeds;
    };
    DegreeDistribution poisson, regular, powerLaw;
    poisson.mean = 6;
    regular.kind = DegreeDistribution::Kind::Regular;
    regular.regular = 150;
    powerLaw.kind = DegreeDistribution::Kind::PowerLaw;
    powerLaw.gamma = 2.2;
    powerLaw.low = 2;
    powerLaw.high = 120;
    const Case cases[] = {
        { poisson, { Distribution::Kind::Constant, 18 }, 0.01 },
        { poisson, { Distribution::Kind::Uniform, 0, 40 }, 0.05 },
        { regular, { Distribution::Kind::Constant, 50 }, 0.3 },
        { regular, { Distribution::Kind::Normal, 45, 10 }, 0.2 },
        { powerLaw, { Distribution::Kind::Normal, 20, 8 }, 0.02 },
        { powerLaw, { Distribution::Kind::Uniform, 0, 100 }, 0.1 },
    };
    for (const Case& c : cases) {
        const auto entries = *EntryProbabilities(c.entry);
        const double expected = NaiveFinal(c.degrees.Probabilities(), entries, c.seeds);
        EXPECT_NEAR(CascadeTheoryOf(c.degrees, entries, c.seeds).final, expected, 1e-9) << c.entry.first << " " << c.seeds;
    }
}

TEST(Theory, ASeedAsSmallAsADoubleHoldsStillGrows)
{
    // Where global cascades are possible, a seed fraction of 1e-310 sets
    // off the same cascade as a vanishing seed: the iteration follows it
    // however small its steps begin.
    DegreeDistribution degrees;
    degrees.mean = 4;
    const double vanishing = CascadeTheoryOf(degrees, Constant(18), 0).final;
    EXPECT_GT(vanishing, 90);
    EXPECT_NEAR(CascadeTheoryOf(degrees, Constant(18), 1e-310).final, vanishing, 1e-6);
    // Where none is possible it stays where it began.
    EXPECT_LT(CascadeTheoryOf(degrees, Constant(40), 1e-310).final, 1e-300);
}

}
}
