"""The package gives the companion's numbers: every result's own command,
run by the companion, prints the same numbers, bit for bit."""

import json
import os
import shlex
import subprocess

import numpy as np
import pytest

import tolvane

CLI = os.environ["TOLVANE_CLI"]
EXAMPLES = os.environ["TOLVANE_EXAMPLES"]
DATA = os.path.join(EXAMPLES, "tolvane.txt")
KARATE = os.path.join(EXAMPLES, "graphs", "karate.txt")
SNAP = os.path.join(EXAMPLES, "graphs", "karate-snap.txt.gz")


def companion(command):
    words = shlex.split(command)
    assert words[0] == "tolvane-cli"
    done = subprocess.run([CLI] + words[1:], capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


@pytest.mark.parametrize("data_set", [0, 1])
def test_curve_and_equilibria_are_the_companions(data_set):
    population = tolvane.Population.read(DATA, data_set)
    curve = companion(f"tolvane-cli curve --file {DATA} --data-set {data_set} --format json")
    assert population.curve.tolist() == curve["curve"]
    assert population.members == curve["meta"]["members"]
    found = companion(f"tolvane-cli equilibria --file {DATA} --data-set {data_set} --format json")
    mine = population.equilibria()
    assert set(mine) >= {"cycles", "tipping_boundaries", "critical_mass", "crossings"}
    for key in mine:
        assert mine[key] == found[key], key


@pytest.mark.parametrize("kwargs", [
    dict(seed=42),
    dict(seed=7, runs=5, steps=None),
    dict(seed=3, runs=2, steps=12),
    dict(start=1.5, steps=3),
    dict(start=33.25, steps=None),
])
def test_runs_are_the_companions(kwargs):
    made = tolvane.Population.read(DATA, 1).run(**kwargs)
    runs = made if isinstance(made, list) else [made]
    printed = companion(runs[0].command)
    theirs = printed.get("runs", [printed])
    assert len(theirs) == len(runs)
    for mine, their in zip(runs, theirs):
        assert mine.levels.tolist() == their["trajectory"]
        assert mine.seed == their.get("seed")
        assert mine.cycle == their["cycle"]


def test_a_plans_crowd_is_the_generated_files(tmp_path):
    out = tmp_path / "plan.txt"
    subprocess.run([CLI, "generate", "--members", "300", "--entry0", "normal:35,12", "--exit1", "uniform:50,90", "--seed", "11",
                    "--out", str(out)], check=True, capture_output=True)
    for data_set in (0, 1):
        drawn = tolvane.Population.generate(300, entry0="normal:35,12", exit1="uniform:50,90", seed=11, data_set=data_set)
        read = tolvane.Population.read(out, data_set)
        assert drawn.curve.tolist() == read.curve.tolist()
        assert (drawn.counts() == read.counts()).all()


def test_arrays_are_a_data_files_records(tmp_path):
    # The rules of a file's records: an entry above 100 makes no member, an
    # exit not above the entry never comes.
    entry = [0, 5, 5, 20, 101, 40, 100]
    exit = [10, 3, 999, 50, 7, 40, 100]
    path = tmp_path / "crowd.txt"
    path.write_text("".join(f"{a} {b} 0 0\n" for a, b in zip(entry, exit)))
    given = tolvane.Population(entry=entry, exit=np.array(exit, dtype=np.int16))
    read = tolvane.Population.read(path)
    assert (given.members, given.rows) == (read.members, read.rows) == (6, 7)
    assert given.curve.tolist() == read.curve.tolist()
    # By hand: at level 5, members 0 (5 < 10), 1 and 2 (never leave) take part.
    assert given.curve[5] == pytest.approx(100 * 3 / 6)


CASCADES = [
    ("family", dict(entry="const:18", seed=1)),
    ("family", dict(entry="normal:20,8", exit="normal:60,10", runs=4, seed=9, update="sync")),
    ("family", dict(entry="uniform:5,30", seeds="random:0.02", update="async", steps=15, seed=5)),
    ("family", dict(entry="normal:25,10", crowd="quantile", seeds="top-degree:3", settle_limit=40, seed=2)),
    ("family", dict(entry="count:2", exit="count:5", seeds="nodes:0,1,2", steps=20, seed=6)),
    ("family", dict(entry="normal:20,6", exit="const:65", update="partial:0.4", steps=25, runs=2, seed=7)),
    ("karate", dict(entry="const:30", seeds=[0, 33], seed=4)),
    ("karate", dict(entry="count:2", seeds=[0, 1], seed=4)),
    ("karate", dict(entry="normal:30,10", exit="normal:70,10", seeds=0.1, start="random:0.2", runs=3, seed=8)),
    ("snap", dict(entry="const:25", seeds=2, update="async", seed=12)),
]


@pytest.mark.parametrize("graph,kwargs", CASCADES)
def test_cascades_are_the_companions(graph, kwargs):
    network = {"family": lambda: tolvane.Network.family("ws:2000,3,0.1"), "karate": lambda: tolvane.Network.read(KARATE),
               "snap": lambda: tolvane.Network.read(SNAP)}[graph]()
    made = network.cascade(**kwargs)
    runs = made if isinstance(made, list) else [made]
    printed = companion(runs[0].command)
    assert len(printed["runs"]) == len(runs)
    for mine, their in zip(runs, printed["runs"]):
        assert mine.seed == their["seed"]
        assert mine.levels.tolist() == their["levels"]
        assert (mine.final, mine.steps, mine.period, mine.enters, mine.cycle) == (their["final"], their["steps"], their["period"], their["enters"],
                                                                                  their["cycle"])


def test_each_nodes_states_are_the_companions(tmp_path):
    network = tolvane.Network.read(KARATE)
    run = network.cascade(entry="normal:30,12", exit="normal:75,10", seeds=[0, 33], seed=3, nodes=True)
    nodes = tmp_path / "nodes.csv"
    subprocess.run(shlex.split(run.command.replace("tolvane-cli", CLI, 1)) + ["--nodes", str(nodes)], check=True, capture_output=True)
    rows = [line.split(",") for line in nodes.read_text().splitlines()]
    header, rows = rows[0], rows[1:]
    column = {name: i for i, name in enumerate(header)}
    assert [row[column["name"]] for row in rows] == network.names
    assert [int(row[column["first_step"]] or -1) for row in rows] == run.first.tolist()
    assert [int(row[column["state"]]) for row in rows] == run.state.tolist()
    assert [float(row[column["entry"]]) for row in rows] == run.entry.tolist()
    assert [np.nan if row[column["exit"]] == "never" else float(row[column["exit"]]) for row in rows] == pytest.approx(run.exit.tolist(), nan_ok=True)


def test_edges_from_arrays_and_other_libraries_run_as_their_file(tmp_path):
    # A file whose nodes first appear in the order of their ids numbers
    # them as the arrays do.
    rng = np.random.default_rng(5)
    n = 3000
    sources = np.arange(n, dtype=np.int64)
    targets = np.concatenate([(sources[:-1] + 1), [0]])
    extra = rng.integers(0, n, size=(4 * n, 2))
    sources = np.concatenate([sources, extra[:, 0]])
    targets = np.concatenate([targets, extra[:, 1]])
    path = tmp_path / "edges.txt"
    path.write_text("".join(f"{a} {b}\n" for a, b in zip(sources, targets)))
    from_file = tolvane.Network.read(path)
    given = tolvane.Network.from_edges(sources.astype(np.uint32), targets, nodes=n)
    assert from_file.names == given.names
    assert (from_file.degrees() == given.degrees()).all()
    assert given.dropped == from_file.dropped
    for kwargs in (dict(entry="const:20", seeds=5, seed=1), dict(entry="normal:22,6", exit="const:60", update="async", seed=2, runs=3)):
        mine = given.cascade(**kwargs)
        theirs = from_file.cascade(**kwargs)
        for a, b in zip(mine if isinstance(mine, list) else [mine], theirs if isinstance(theirs, list) else [theirs]):
            assert a.levels.tolist() == b.levels.tolist()
    ties = given.ties()
    again = tolvane.Network.from_edges(*ties, nodes=n)
    assert (again.degrees() == given.degrees()).all()


def test_networkx_and_igraph_graphs():
    nx = pytest.importorskip("networkx")
    ig = pytest.importorskip("igraph")
    club = nx.karate_club_graph()
    ours = tolvane.Network.from_networkx(club)
    assert (ours.nodes, ours.edges) == (34, 78)
    assert ours.degrees().tolist() == [d for _, d in club.degree()]
    theirs = tolvane.Network.from_igraph(ig.Graph.from_networkx(club))
    assert ours.degrees().tolist() == theirs.degrees().tolist()
    a = ours.cascade(entry="const:25", seeds=[0], seed=1)
    b = theirs.cascade(entry="const:25", seeds=[0], seed=1)
    assert a.levels.tolist() == b.levels.tolist()
    try:
        import graph_tool
    except ImportError:
        graph_tool = None
    if graph_tool is not None:
        tool = graph_tool.Graph(directed=False)
        tool.add_vertex(34)
        tool.add_edge_list([(u, v) for u, v in club.edges()])
        assert tolvane.Network.from_graph_tool(tool).degrees().tolist() == ours.degrees().tolist()
    directed = tolvane.Network.from_networkx(nx.DiGraph([(0, 1), (1, 2)]))
    assert directed.directed and directed.degrees().tolist() == [0, 1, 1]


def test_per_node_thresholds_by_hand():
    # A path 0-1-2-3: node 0 held; node 1 needs half its neighbours (it has
    # two), node 2 needs all, node 3 any. 0 → 1 at step 1; 2 never (1 of 2
    # neighbours); 3 never (its one neighbour never joins).
    path = tolvane.Network.from_edges([0, 1, 2], [1, 2, 3])
    run = path.cascade(entry=[0, 50, 100, 1], seeds=[0], nodes=True)
    assert run.first.tolist() == [0, 1, -1, -1]
    assert run.levels.tolist() == [25, 50, 50]
    assert run.command is None  # each node's own thresholds: no command gives them


@pytest.mark.parametrize("entry,degrees,seeds", [
    ("const:18", "poisson:4", None),
    ("normal:5,10", "poisson:1.2", None),
    ("uniform:10,30", "regular:6", "random:0.01"),
    ("normal:20,5", "powerlaw:2.5,2,200", None),
])
def test_theory_is_the_companions(entry, degrees, seeds):
    mine = tolvane.theory(entry, degrees, seeds=seeds, window=degrees.startswith("poisson"))
    printed = companion(f"tolvane-cli theory --entry {entry} --degrees {degrees}" + (f" --seeds {seeds}" if seeds else "")
                        + (" --window" if "window" in mine else "") + " --format json")
    for key, value in mine.items():
        assert (list(value) if key == "window" and value is not None else value) == printed[key], key
    assert set(printed) - {"meta", "window"} <= set(mine)


def test_a_networks_theory_is_its_familys():
    theory = tolvane.Network.family("er:10000,4").theory("const:18")
    assert theory == {**tolvane.theory("const:18", "poisson:4", window=True)}
    assert theory["window"] == pytest.approx((1.0207, 5.7647), abs=1e-4)  # Watts 2002 at φ = 0.18


def test_a_run_ends_on_one_of_the_curves_cycles():
    population = tolvane.Population.read(DATA, 1)
    cycles = [cycle["levels"] for cycle in population.equilibria()["cycles"]]
    for run in population.run(seed=5, runs=20, steps=None):
        assert run.cycle in cycles
        assert round(run.final) in run.cycle


@pytest.mark.parametrize("kwargs", [
    dict(vary="S=5:30:0.5", entry0="normal:25,S"),
    dict(vary="M=10:200:10", members="M", entry1="normal:30,12", exit1="normal:60,15", data_set=1, start=12.5),
    dict(vary="S=10:14:1", entry0="normal:25,S", crowd="random", repeats=40, seed=3),
])
def test_scans_are_the_companions(kwargs):
    table = tolvane.scan(**kwargs)
    printed = companion(table.attrs["command"])["rows"]
    assert len(table) == len(printed)
    for (_, mine), their in zip(table.iterrows(), printed):
        for key, value in their.items():
            got = mine[key]
            assert (list(got) if key in ("cycle", "histogram") else got) == value, key
    plain = tolvane.scan(frame=False, **kwargs)
    assert plain["value"].tolist() == table["value"].tolist()


@pytest.mark.parametrize("graph,kwargs", [
    ("er:2000,Z", dict(vary="Z=1:4:1", entry="const:18", repeats=12, seed=3, theory=True)),
    ("ws:1500,2,P", dict(vary="P=0:0.2:0.1", entry="normal:30,8", exit="const:80", update="async", repeats=6, seed=5)),
    ("er:2000,Z", dict(vary="Z=16:20:2", entry="uniform:0,50", exit="uniform:50,100", repeats=4, seed=9, settle_limit=500, cycles=True)),
    ("er:1000,4", dict(vary="K=1:3:1", entry="count:K", update="partial:0.5", seeds="count:10", repeats=5, seed=8)),
    ("er:500,6", dict(vary="A=0.4:0.6:0.2", entry="uniform:0,50", exit="uniform:50,100", update="partial:A", repeats=6, seed=4, settle_limit=200)),
    ("karate", dict(vary="E=10:40:10", entry="normal:E,5", seeds="nodes:1,34", repeats=8, seed=2, crowd="quantile")),
])
def test_scans_over_graphs_are_the_companions(graph, kwargs):
    table = tolvane.scan_networks(tolvane.Network.read(KARATE) if graph == "karate" else graph, **kwargs)
    printed = companion(table.attrs["command"])["rows"]
    assert len(table) == len(printed)
    for (_, mine), their in zip(table.iterrows(), printed):
        for key in ("value", "networks", "mean", "min", "q25", "median", "q75", "max", "share_above_half"):
            assert mine[key] == their[key], key
        assert (np.isnan(mine["share_global"]) and their["share_global"] is None) or mine["share_global"] == their["share_global"]
        if "cycles" in their:
            assert mine["cycles"] == their["cycles"]
        if "theory" in their:
            assert (bool(mine["theory_possible"]), mine["theory_condition"], mine["theory_final"]) == (
                their["theory"]["cascades_possible"], their["theory"]["condition"], their["theory"]["final"])


def test_published_results_are_the_companions():
    names = [result["name"] for result in tolvane.published()]
    assert "riot" in names and "watts-window" in names
    printed = companion("tolvane-cli reproduce riot jump centola-2010 --quick --format json")["results"]
    for their in printed:
        mine = tolvane.reproduce(their["name"], quick=True)
        assert mine["pass"] and their["pass"]
        assert [check["ours"] for check in mine["checks"]] == [check["ours"] for check in their["checks"]]
