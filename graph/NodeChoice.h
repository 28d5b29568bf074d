#pragma once

#include "model/Network.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::graph {

// Which nodes a run holds taking part (--seeds) or sets at step 0 only
// (--start): random:FRACTION, count:K, top-degree:K (ties by id) or
// nodes:LIST (ids and ranges, 0-9,17, or a graph file's names, a name with
// a comma or a quote in double quotes as CSV writes it: "smith, ann",bob).
struct NodeChoice {
    enum class Kind { None,
        Fraction,
        Count,
        TopDegree,
        List };
    Kind kind = Kind::None;
    double fraction = 0;
    std::uint64_t count = 0;
    std::string list;
    std::string text;
};

// The choice, or nothing for a text that is none; a start takes only
// random:FRACTION.
std::optional<NodeChoice> ParseChoice(const std::string& text, bool start);

struct GraphFile;

// The nodes chosen in `graph`, ascending, the random ones drawn from `seed`;
// a list names the nodes of `file` (the graph's file, when it has one) by
// their names. Throws for more nodes than the graph has or a list naming
// none of its.
std::vector<std::uint32_t> ChooseNodes(const Adjacency& graph, const NodeChoice& choice, std::uint64_t seed, const GraphFile* file);

// Why a list names no node of a graph of `nodes` nodes numbered from 0 (an
// id beyond them, a name), or nothing when every item is one of its.
std::optional<std::string> ListProblem(const NodeChoice& choice, std::uint32_t nodes);

// Part `part` of a realisation's seed: the graph (1), the thresholds (2),
// the seeds (3), the start (4) and the order of updates (5) each draw from
// their own.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t part);

// `count` different nodes of `nodes`, drawn from `seed`, ascending.
std::vector<std::uint32_t> DrawNodes(std::uint32_t nodes, std::uint64_t count, std::uint64_t seed);

}
