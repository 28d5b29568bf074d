/*
 * Gives one point per node, either from the node count alone or from the graph's ties. The circle
 * is plain trigonometry and shares nothing. The force-directed picture hands an edge list to
 * igraph and scales what comes back, holding igraph's lock from before the seeding until it
 * returns, because another call in between could draw from the same generator and change the
 * picture.
 */
#include "graph/Internal.h"

// Where a network's nodes are drawn.

namespace tolvane::graph {

using namespace detail;

std::vector<Point> CircleLayout(std::uint32_t nodes)
{
    std::vector<Point> points(nodes);
    for (std::uint32_t node = 0; node < nodes; ++node) {
        // From the top, clockwise, as a clock face is read.
        const double angle = 2 * 3.14159265358979323846 * node / std::max<std::uint32_t>(nodes, 1);
        // Node 0 lands at (0, −1), so y grows downwards; of 4 nodes, node 1 has the angle π/2 and
        // lands at (1, 0), on the right.
        points[node] = { std::sin(angle), -std::cos(angle) };
    }
    return points;
}

std::vector<Point> ForceLayout(const Adjacency& graph, std::uint64_t seed)
{
    const std::uint32_t nodes = graph.Nodes();
    std::vector<igraph_integer_t> ends;
    // An undirected tie stands in the lists of both its ends, so it is taken from the
    // lower-numbered one: 2–5 is pushed at node 2 and skipped at node 5.
    for (std::uint32_t node = 0; node < nodes; ++node)
        for (std::uint64_t i = graph.offsets[node]; i < graph.offsets[node + 1]; ++i)
            if (graph.directed || node < graph.seenBy[i]) {
                ends.push_back(node);
                ends.push_back(graph.seenBy[i]);
            }
    std::lock_guard lock(IgraphLock());
    PrepareIgraph();
    Igraph().igraph_rng_seed(Igraph().igraph_rng_default(), static_cast<igraph_uint_t>(seed));
    igraph_vector_int_t edges;
    // The view borrows the memory of `ends` and is not destroyed; `ends` must stay unchanged while
    // igraph reads it.
    Igraph().igraph_vector_int_view(&edges, ends.data(), static_cast<igraph_integer_t>(ends.size()));
    IgraphGraph made;
    Check(Igraph().igraph_create(&made.graph, &edges, nodes, false), "cannot lay out the graph");
    made.made = true;
    igraph_matrix_t positions;
    Check(Igraph().igraph_matrix_init(&positions, 0, 0), "cannot lay out the graph");
    // The status is kept rather than checked here, so that the matrix is freed before a failure
    // throws.
    const igraph_error_t status = Igraph().igraph_layout_fruchterman_reingold(&made.graph, &positions, false, 500, std::sqrt(static_cast<double>(nodes)),
        IGRAPH_LAYOUT_AUTOGRID, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<Point> points(nodes);
    if (status == IGRAPH_SUCCESS) {
        // Scaled into −1 … 1 both ways, the shape kept.
        double low = 0, high = 0;
        for (std::uint32_t node = 0; node < nodes; ++node)
            for (int axis = 0; axis < 2; ++axis) {
                const double value = MATRIX(positions, node, axis);
                low = node == 0 && axis == 0 ? value : std::min(low, value);
                high = node == 0 && axis == 0 ? value : std::max(high, value);
            }
        // One middle and one half serve both axes: values from 2 to 10 give 6 and 4, so 10 becomes
        // 1 and 2 becomes −1. The floor of 1e-9 avoids dividing by zero when all values are equal.
        const double middle = (low + high) / 2, half = std::max((high - low) / 2, 1e-9);
        for (std::uint32_t node = 0; node < nodes; ++node)
            points[node] = { (MATRIX(positions, node, 0) - middle) / half, (MATRIX(positions, node, 1) - middle) / half };
    }
    Igraph().igraph_matrix_destroy(&positions);
    Check(status, "cannot lay out the graph");
    return points;
}

}
