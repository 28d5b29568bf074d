#pragma once

#include "Population.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane {

// The generating-function theory of cascades on large random graphs with a
// given degree distribution (no clustering) and independent thresholds,
// with the network rule's whole-number comparison: a node of degree k with
// m active neighbours takes part when 10000·m ≥ entry·k (entry in
// hundredths of a percent).

// A degree distribution: Poisson with mean Z, every node K, a power law
// k^−γ on KMIN … KMAX, or the shares of a graph's own degrees.
struct DegreeDistribution {
    // Given: the shares of each degree as listed (a graph's own degrees).
    enum class Kind { Poisson,
        Regular,
        PowerLaw,
        Given };
    Kind kind = Kind::Poisson;
    double mean = 0;  // Z
    int regular = 0;  // K
    double gamma = 0;
    int low = 1, high = 1;
    std::vector<double> given;  // P(degree = k) for k = 0, 1, …
    // P(degree = k) for k = 0 … the last k that matters.
    std::vector<double> Probabilities() const;
};

// The entry thresholds as probabilities of each value in hundredths of a
// percent: whole percents for normal and uniform (as crowds draw them,
// clamped to 0 … 100), the exact hundredths of a constant. Nothing for a
// ladder, which belongs to no random graph.
std::optional<std::vector<std::pair<int, double>>> EntryProbabilities(const Distribution& entry);

struct CascadeTheory {
    // Σ k(k − 1) ρ_k p_k / z, ρ_k the share of degree-k nodes that one
    // active neighbour moves (Watts's vulnerable nodes, F(1/k), those that
    // join with no neighbour at all among them): global cascades from a
    // single seed are possible when it is above 1.
    double condition = 0;
    bool possible = false;
    // Where some nodes join with no neighbour at all (an entry at 0 or
    // below): the same sum with them left out, ρ_k − ρ_0 — the final-size
    // map linearised at q = 0 (Gleeson and Cahalane), which can part from
    // Watts's side of 1 (normal:5,10 on poisson:1.2: 1.18 and 0.79).
    std::optional<double> conditionBeyondOwn;
    // The expected final share (percent) for a seed fraction; for none, the
    // size of a global cascade set off by a vanishing seed, or where no
    // global cascade is possible, what the nodes that join on their own
    // bring (0 when there are none).
    double final = 0;
};

double CascadeCondition(const DegreeDistribution& degrees, const std::vector<std::pair<int, double>>& entries);
CascadeTheory CascadeTheoryOf(const DegreeDistribution& degrees, const std::vector<std::pair<int, double>>& entries, double seedFraction);

// For Poisson degrees: the range of mean degree Z (in 0 … maxMean) where
// the cascade condition holds, each end to the last digit a double holds
// (const:18 gives 1.0207039085137266 and 5.764677087161716, the roots of
// e^−z (z + z² + z³/2 + z⁴/6) = 1); the upper end infinity where it still
// holds at maxMean (the window has no upper end); nothing when it holds
// nowhere.
std::optional<std::pair<double, double>> CascadeWindow(const std::vector<std::pair<int, double>>& entries, double maxMean = 100);

// A degree distribution as the theory is asked for it: poisson:Z,
// regular:K or powerlaw:GAMMA,KMIN,KMAX; nothing for another text.
std::optional<DegreeDistribution> ParseDegrees(const std::string& text);

// The fraction of random:FRACTION, 0 … 1; nothing for another text.
std::optional<double> ParseSeedFraction(const std::string& text);

}
