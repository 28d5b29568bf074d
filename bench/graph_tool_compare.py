#!/usr/bin/python3
"""The network kernel against graph-tool's threshold dynamics, on one graph.

Usage: graph_tool_compare.py BUILD_FOLDER

The graph is network_bench's own (Erdős–Rényi, 10^6 nodes, mean degree 4,
seed 1), written by `network_bench --write-graph` and loaded into graph-tool.
Our time is network_bench's Cascade (entry 12 % for everyone, nodes 0 … 9
held, synchronous, run to its fixed point); graph-tool's is
BinaryThresholdState with h = 0.12 started from the same ten nodes and run
synchronously for as many sweeps as our run took steps. The ratio is
graph-tool's time over ours; the goal is at least 20.

How the rules differ, so that the figures are read for what they are:
- graph-tool takes part when the weighted share of active neighbours is
  strictly above h (ours: at least the entry). At 12 % the two agree on
  every degree below 25 (ceil(0.12 d) = floor(0.12 d) + 1 there).
- graph-tool holds no seeds: a node with no active neighbour switches off,
  so its run does not only grow; ours holds the ten seeds.
- graph-tool looks at every node and edge in every sweep; ours looks only
  at the neighbours of the nodes that joined at the last step.
The comparison is of the cost of the same number of synchronous steps on
the same graph, each program doing what it does for this cascade.

Nothing is run when graph-tool is not installed (Debian: python3-graph-tool).
"""

import json
import os
import subprocess
import sys
import tempfile
import time


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        import graph_tool.all as gt  # noqa: F401
        from graph_tool.dynamics import BinaryThresholdState
    except ImportError:
        print("graph-tool is not installed (python3-graph-tool): comparison skipped")
        return 0
    bench = os.path.join(sys.argv[1], "bench", "network_bench")
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "cascade.json")
        subprocess.run([bench, "--benchmark_filter=^Cascade$", "--benchmark_repetitions=5", "--benchmark_out=" + report,
                        "--benchmark_out_format=json"], check=True, capture_output=True)
        with open(report, encoding="utf-8") as file:
            runs = [b for b in json.load(file)["benchmarks"] if b.get("run_type") == "iteration"]
    ours = min(b["real_time"] for b in runs) / 1000.0  # milliseconds to seconds
    steps = int(runs[0]["steps"])
    final = runs[0]["final"]

    with tempfile.TemporaryDirectory() as folder:
        edges = os.path.join(folder, "graph.txt")
        subprocess.run([bench, "--write-graph", edges], check=True)
        graph = gt.load_graph_from_csv(edges, directed=False, csv_options={"delimiter": " "}, hashed=False)
    # The nodes the edge list never names (isolated ones) are not in the
    # file; graph-tool numbers the others by their names, as we do.
    graph.add_vertex(max(0, 1000000 - graph.num_vertices()))

    times = []
    level = 0.0
    for _ in range(5):
        state_map = graph.new_vertex_property("int32_t", vals=0)
        for node in range(10):
            state_map[node] = 1
        state = BinaryThresholdState(graph, h=0.12, r=0.0, s=state_map)
        start = time.perf_counter()
        state.iterate_sync(niter=steps)
        times.append(time.perf_counter() - start)
        level = 100.0 * state.get_state().a.sum() / graph.num_vertices()
    theirs = min(times)
    print(f"graph: {graph.num_vertices()} nodes, {graph.num_edges()} edges")
    print(f"ours:       {ours * 1000:9.1f} ms  ({steps} steps, final {final:.2f} %)")
    print(f"graph-tool: {theirs * 1000:9.1f} ms  ({steps} sweeps, final {level:.2f} %)")
    print(f"ratio graph-tool / ours: {theirs / ours:.1f}x (goal: at least 20x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
