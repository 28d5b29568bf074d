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

}
}
