#pragma once

// Where a network's nodes are drawn.

#include "model/Network.h"

#include <cstdint>
#include <vector>

namespace tolvane::graph {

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

}
