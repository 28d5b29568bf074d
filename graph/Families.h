#pragma once

// The families of graphs a network is drawn from, and the degrees of a graph.

#include "model/Network.h"
#include "model/Theory.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane::graph {

// A family of random (or regular) graphs, written as a text like the
// distributions: "er:N,Z" (Erdős–Rényi with mean degree Z), "regular:N,K",
// "ring:N,R" (each node tied to R neighbours on each side), "ws:N,R,P"
// (the ring with each tie rewired with probability P), "ba:N,M"
// (preferential attachment, M ties a new node), "config:N,poisson:Z" or
// "config:N,powerlaw:GAMMA,KMIN,KMAX" (the configuration model).
struct Family {
    enum class Kind { ErdosRenyi,
        Regular,
        Ring,
        SmallWorld,
        Preferential,
        ConfigPoisson,
        ConfigPowerLaw };
    Kind kind = Kind::ErdosRenyi;
    std::int64_t nodes = 0;
    double a = 0;  // Z, K, R, M, or the degree distribution's first number
    double b = 0;  // P, KMIN
    double c = 0;  // KMAX (power law)
    double gamma = 0;
};

// The family, or why the text makes none (a usage mistake: unknown kind,
// impossible numbers such as K ≥ N, an odd N·K for a regular graph, P
// outside 0 … 1, Z above N − 1, more nodes than 32-bit ids hold).
struct FamilyText {
    std::optional<Family> family;
    std::string problem;
};

FamilyText ParseFamily(std::string_view text);

// Thrown when a long piece of work (making a graph, reading a file) is
// stopped from outside before it is done.
class GraphWorkStopped : public std::runtime_error {
public:
    GraphWorkStopped()
        : std::runtime_error("stopped")
    {
    }
};

// The family's graph, the same for the same seed on any thread. Ring and
// Erdős–Rényi graphs are made here, streaming into the adjacency (so that
// ten million nodes fit in little memory); the others by igraph. When
// `stop` is set while the graph is made, GraphWorkStopped is thrown soon
// after (for the families igraph makes, before and after igraph's part).
Adjacency BuildFamily(const Family& family, std::uint64_t seed, const std::atomic<bool>* stop = nullptr);

// Bytes a family's graph takes at its peak while it is made, for a check
// before it is built: what the adjacency holds and, for the families igraph
// makes, igraph's own graph and its working lists beside it. Measured for
// every family (a test compares it with the peak); it never overflows,
// saturating at UINT64_MAX.
std::uint64_t FamilyBytes(const Family& family);

// A graph's own degree distribution (the share of nodes of each degree), for
// the theory of random graphs with these degrees.
DegreeDistribution DegreesOf(const Adjacency& graph);

}
