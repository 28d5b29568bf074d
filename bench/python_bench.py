#!/usr/bin/python3
"""The Python package against the companion's process and against the
field's Python tools, on the same graphs and thresholds, in one run.

Usage: python_bench.py BUILD_FOLDER    (BUILD_FOLDER/python holds the package,
                                        BUILD_FOLDER/cli/tolvane-cli the companion)

Rows (medians of five unless said; ratios of times measured here, now):
- CascadeCall: a cascade on er:100000,4 (entry 18 %, one seed, seed 1),
  tolvane's Network.cascade against `tolvane-cli cascade … --format json`
  run as a process and its JSON read. Goal: the package at least as fast.
- ScanCall: a scan of 20 values (random crowds, 2000 a value) the same two
  ways. Goal: at least as fast.
- GraphToolCascade, GraphToolSweep: graph-tool 2.45's BinaryThresholdState
  (Debian's python3-graph-tool) on the same graph (er:10^5,4 and er:10^6,4
  drawn by tolvane, its ties handed to graph-tool), thresholds 12 % (a sweep:
  5 … 24 %), ten seeds, synchronous, for as many sweeps as our run took
  steps. graph-tool takes part strictly above h and holds no seeds; ours at
  least the entry, seeds held (bench/graph_tool_compare.py says more).
  Goal: at least 10x on the sweep.
- Memory: the peak resident memory a process adds by holding the graph of
  er:10^6,4 as tolvane's Network against networkx's Graph of the same ties
  (one run each, /usr/bin/time's maximum resident set less a process that
  only loads the ties).
ndlib's threshold model is not measured: it is not in Debian 12, and the
Python package index is not reachable from these machines.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def median_time(work, times=5):
    seen = []
    for _ in range(times):
        began = time.perf_counter()
        work()
        seen.append(time.perf_counter() - began)
    return statistics.median(seen)


def peak_kb(code, env):
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "/usr/bin/python3", "-c", code], capture_output=True, text=True, env=env, check=True)
    return int(done.stderr.strip().splitlines()[-1])


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    sys.path.insert(0, os.path.join(build, "python"))
    import numpy as np
    import tolvane

    cli = os.path.join(build, "cli", "tolvane-cli")
    rows = []

    def through_cli(words):
        return lambda: json.loads(subprocess.run([cli] + words, capture_output=True, text=True, check=True).stdout)

    net = tolvane.Network.family("er:100000,4")
    ours = median_time(lambda: net.cascade(entry="const:18", seed=1))
    theirs = median_time(through_cli(["cascade", "--graph", "er:100000,4", "--entry", "const:18", "--seed", "1", "--format", "json"]))
    rows.append(("CascadeCall", "tolvane-cli cascade as a process", ours, theirs))
    ours = median_time(lambda: tolvane.scan(vary="S=1:20:1", entry0="normal:25,S", crowd="random", repeats=2000, seed=1, frame=False))
    theirs = median_time(through_cli(["scan", "--vary", "S=1:20:1", "--entry0", "normal:25,S", "--crowd", "random", "--repeats", "2000", "--seed", "1",
                                      "--format", "json"]))
    rows.append(("ScanCall", "tolvane-cli scan as a process", ours, theirs))

    try:
        import graph_tool.all as gt
        from graph_tool.dynamics import BinaryThresholdState
    except ImportError:
        gt = None
        print("graph-tool is not installed (python3-graph-tool): its rows are skipped")
    finals = []
    if gt is not None:
        for nodes in (100000, 1000000):
            family = tolvane.Network.family(f"er:{nodes},4")
            sources, targets = family.ties(seed=1)
            given = tolvane.Network.from_edges(sources, targets, nodes=nodes)
            graph = gt.Graph(directed=False)
            graph.add_vertex(nodes)
            graph.add_edge_list(np.stack([sources, targets], axis=1))
            seeds = np.arange(10)

            def theirs_at(percent, steps):
                state_map = graph.new_vertex_property("int32_t", vals=0)
                state_map.a[seeds] = 1
                state = BinaryThresholdState(graph, h=percent / 100.0, r=0.0, s=state_map)
                state.iterate_sync(niter=steps)
                return 100.0 * state.get_state().a.sum() / nodes

            run = given.cascade(entry="const:12", seeds=seeds, seed=1)
            ours = median_time(lambda: given.cascade(entry="const:12", seeds=seeds, seed=1))
            theirs = median_time(lambda: theirs_at(12, run.steps))
            finals.append((nodes, run.final, theirs_at(12, run.steps), run.steps))
            rows.append((f"GraphToolCascade er:{nodes},4", "graph-tool BinaryThresholdState", ours, theirs))
            sweep = [(p, given.cascade(entry=f"const:{p}", seeds=seeds, seed=1).steps) for p in range(5, 25)]
            ours = median_time(lambda: [given.cascade(entry=f"const:{p}", seeds=seeds, seed=1) for p, _ in sweep], times=3)
            theirs = median_time(lambda: [theirs_at(p, steps) for p, steps in sweep], times=3)
            rows.append((f"GraphToolSweep er:{nodes},4 (20 values)", "graph-tool BinaryThresholdState", ours, theirs))

    with tempfile.TemporaryDirectory() as folder:
        ties = os.path.join(folder, "ties.npy")
        sources, targets = tolvane.Network.family("er:1000000,4").ties(seed=1)
        np.save(ties, np.stack([sources, targets], axis=1))
        env = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))
        load = f"import numpy as np, tolvane; ties = np.load({ties!r})\n"
        alone = peak_kb(load, env)
        held = peak_kb(load + "net = tolvane.Network.from_edges(ties[:, 0], ties[:, 1], nodes=1000000)\n", env)
        try:
            import networkx  # noqa: F401
            networkx_held = peak_kb(load + "import networkx as nx\ng = nx.Graph(); g.add_nodes_from(range(1000000)); g.add_edges_from(ties.tolist())\n", env)
        except ImportError:
            networkx_held = None

    print(f"{'benchmark':44} {'ours':>10} {'baseline':>10}  ratio (baseline / ours)")
    for name, baseline, ours, theirs in rows:
        print(f"{name:44} {ours * 1000:8.1f}ms {theirs * 1000:8.1f}ms  {theirs / ours:6.2f}x  ({baseline})")
    for nodes, mine, its, steps in finals:
        print(f"final share at 12 % on er:{nodes},4: ours {mine:.3f} %, graph-tool {its:.3f} % after {steps} steps")
    print(f"Memory er:1000000,4: tolvane adds {(held - alone) / 1024:.0f} MB" + (
        f", networkx {(networkx_held - alone) / 1024:.0f} MB: {(networkx_held - alone) / max(1, held - alone):.1f}x" if networkx_held else " (networkx not installed)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
