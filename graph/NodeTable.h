#pragma once

#include "model/Network.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::graph {

// A CSV field as RFC 4180 writes it: as it is, or in double quotes (each
// quote doubled) when it holds a comma, a quote, a line break or
// surrounding blanks.
std::string CsvField(std::string_view text);

// Every node, one line each: its id, its name (the graph file's, or the id
// where the graph has none), the entry and exit thresholds drawn for it in
// percent of its neighbours ("never" for an exit that never comes), its
// state at the last step (1 taking part) and the first step it took part at
// (empty: never): "node,name,entry,exit,state,first_step".
std::string NodeStatesCsv(const std::vector<std::int32_t>& first, const std::vector<std::uint8_t>& last, const std::vector<std::string>* names,
    const NodeThresholds& thresholds);

// A graph as a file the graph reader reads back to the same graph: an edge
// list (a line "A B" a tie, after a comment line saying how many nodes and
// ties there are; nodes without ties are not in it), or GraphML with every
// node, its name and its entry and exit thresholds in percent (no exit for
// one that never comes). Nodes are named by `names` or, without them, by
// their ids. A name an edge list cannot hold (with a blank, a quote, or a
// leading '#' or '%') throws std::runtime_error naming GraphML instead.
enum class GraphText { EdgeList,
    GraphML };
// Why these names cannot stand in an edge list, or nothing when they can.
std::optional<std::string> EdgeListProblem(const std::vector<std::string>* names);
std::string WriteGraphText(const Adjacency& graph, const std::vector<std::string>* names, const NodeThresholds& thresholds, GraphText format);

}
