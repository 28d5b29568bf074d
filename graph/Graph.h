#pragma once

#include "model/Network.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::graph {

// A family of random (or regular) graphs, written as a text like the
// distributions: "er:N,Z" (Erdős–Rényi with mean degree Z), "regular:N,K",
// "ring:N,R" (each node tied to R neighbours on each side), "ws:N,R,P"
// (the ring with each tie rewired with probability P), "ba:N,M"
// (preferential attachment, M ties a new node), "config:N,poisson:Z" or
// "config:N,powerlaw:GAMMA,KMIN,KMAX" (the configuration model).
struct Family {
    enum class Kind { ErdosRenyi, Regular, Ring, SmallWorld, Preferential, ConfigPoisson, ConfigPowerLaw };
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

// The family's graph, the same for the same seed on any thread. Ring and
// Erdős–Rényi graphs are made here, streaming into the adjacency (so that
// ten million nodes fit in little memory); the others by igraph.
Adjacency BuildFamily(const Family& family, std::uint64_t seed);

// Bytes a family's graph will take, for a check before it is built.
std::uint64_t FamilyBytes(const Family& family);

// Bytes the machine can give this process now: the kernel's estimate of
// available memory, or less under an address-space limit; none when
// neither can be read.
std::optional<std::uint64_t> AvailableMemory();

// Throws GraphMemoryError when `bytes` are more than AvailableMemory():
// "WHAT needs about X MB, more than the Y MB available; ADVICE".
class GraphMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void CheckMemory(std::uint64_t bytes, const std::string& what, const std::string& advice);

// A node's place in a picture, each number in −1 … 1.
struct Point {
    double x = 0, y = 0;
};

// Nodes evenly round a circle, node 0 at the top, in order clockwise: the
// picture of a ring, where a tie's length shows how far round it reaches.
std::vector<Point> CircleLayout(std::uint32_t nodes);

// A force-directed picture (igraph's Fruchterman–Reingold): tied nodes near,
// others apart; the same for the same graph and seed. Seconds for tens of
// thousands of nodes: callers run it off any window's thread.
std::vector<Point> ForceLayout(const Adjacency& graph, std::uint64_t seed);

// A graph read from a file, with its nodes' names.
struct GraphFile {
    Adjacency graph;
    std::vector<std::string> names;
    EdgeCounts dropped;
};

// A graph file the reader refuses: the message names the file and, where
// there is one, the line.
class GraphFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an edge list (two node names a line, "#" starts a comment), or
// GraphML (.graphml), GML (.gml) or Pajek (.net) by the file's ending.
// Node names of an edge list are numbered in the order they first appear;
// the other formats keep their own numbering. Self loops and repeated
// edges are dropped and counted. Before reading, the memory a file of its
// size can need (three times its bytes: the edges as read, the adjacency
// and the names) is checked with CheckMemory.
GraphFile ReadGraphFile(const std::string& path, bool directed);

}
