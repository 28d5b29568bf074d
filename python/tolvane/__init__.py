"""The threshold model of collective participation, from Python.

Every member of a crowd has an entry and an exit threshold, levels in
percent: a member takes part at a level at or above its entry and below its
exit. A crowd's reaction curve gives the share taking part at each level
0 … 100; a run iterates it from a start. On a network the same rule runs
among neighbours, with the theory of cascades beside it.

The numbers are the companion's (``tolvane-cli``): the same seed gives the
same crowd, graph, thresholds, seeds and run, bit for bit, and each result
says the command that gives it again (``.command``).

    >>> import tolvane
    >>> riot = tolvane.Population(entry=range(100))
    >>> riot.run(start=1, steps=3).levels.tolist()
    [1.0, 2.0, 3.0, 4.0]
    >>> net = tolvane.Network.family("er:10000,4")
    >>> net.cascade(entry="const:18", seed=1).final
    98.23
"""

from __future__ import annotations

import json
import os
import shlex
import shutil
import subprocess
from dataclasses import dataclass, field
from typing import Any, Dict, List, Optional, Sequence, Union

import numpy as np

from . import _core

__all__ = ["Population", "Run", "Network", "Cascade", "scan", "scan_networks", "theory", "published", "reproduce", "version"]

version: str = _core.version
__version__ = version


def _render_program() -> Optional[str]:
    """The project's drawing program, tolvane-render: where TOLVANE_RENDER
    says, beside a tolvane-cli on the PATH (a build tree), or under an
    installation's libexec/tolvane; None where there is none."""
    given = os.environ.get("TOLVANE_RENDER")
    if given:
        return given if os.access(given, os.X_OK) else None
    places = []
    cli = shutil.which("tolvane-cli")
    if cli:
        folder = os.path.dirname(os.path.realpath(cli))
        places += [os.path.join(folder, "tolvane-render"), os.path.join(folder, os.pardir, "libexec", "tolvane", "tolvane-render")]
    places += ["/usr/libexec/tolvane/tolvane-render", "/usr/local/libexec/tolvane/tolvane-render"]
    return next((place for place in places if os.access(place, os.X_OK)), None)


def _draw(arguments: List[str], given: str) -> Optional[bytes]:
    """A PNG from the drawing program, or None without it (a notebook then
    shows the text)."""
    program = _render_program()
    if program is None:
        return None
    done = subprocess.run([program] + arguments, input=given.encode("utf-8"), capture_output=True, timeout=120,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if done.returncode != 0:
        raise RuntimeError("tolvane-render: " + done.stderr.decode("utf-8", "replace").strip())
    return done.stdout


def _series_text(title: str, runs: List[np.ndarray]) -> str:
    lines = [title.replace("\n", " ")]
    for number, levels in enumerate(runs, 1):
        lines += [f"{number}\t{step}\t{level!r}" for step, level in enumerate(levels.tolist())]
    return "\n".join(lines) + "\n"


def _plot_levels(levels: np.ndarray, ax: Any, label: str) -> Any:
    """A run's level over its steps on matplotlib axes (made if none)."""
    import matplotlib.pyplot as plt
    ax = ax or plt.gca()
    ax.plot(range(len(levels)), levels, marker=".")
    ax.set_xlabel("step")
    ax.set_ylabel(label)
    ax.set_ylim(0, 100)
    return ax


def _rule_words(update: str, steps: Optional[int], settle_limit: Optional[int]) -> List[str]:
    """How a network's runs go, as the companion's options say it."""
    words = [] if update == "sync" else ["--update", update]
    if steps is not None:
        words += ["--steps", str(steps)]
    if settle_limit is not None:
        words += ["--settle-limit", str(settle_limit)]
    return words


def _command(words: List[str]) -> str:
    return " ".join(shlex.quote(str(word)) for word in words)


def _seed(seed: int) -> int:
    if isinstance(seed, bool) or not isinstance(seed, (int, np.integer)):
        raise ValueError(f"seed: a whole number 0 … 4294967295, not {seed!r}")
    if not 0 <= int(seed) <= 0xFFFFFFFF:
        raise ValueError(f"seed: 0 … 4294967295, not {seed}")
    return int(seed)


@dataclass(frozen=True)
class Run:
    """One run of a crowd's curve: its levels step by step, step 0 first."""

    levels: np.ndarray
    start: float
    seed: Optional[int] = None
    command: Optional[str] = None
    cycle: List[int] = field(default_factory=list)  # the levels of the cycle the run ends on, from its start
    _curve: Optional[np.ndarray] = field(default=None, repr=False, compare=False)

    @property
    def final(self) -> float:
        """The level at the last step."""
        return float(self.levels[-1])

    @property
    def steps(self) -> int:
        return len(self.levels) - 1

    def png(self, scale: int = 1, axes: bool = True) -> Optional[bytes]:
        """A seeded run of 50 steps as the classic window's Sim shows it
        (PNG); None for another run, or without the drawing program."""
        if self.seed is None or self.steps != 50 or self._curve is None:
            return None
        return _draw(["--scale", str(int(scale)), "--chart", "series"] + (["--axes"] if axes else []) + [str(self.seed)],
                     "".join(f"{value!r}\n" for value in self._curve.tolist()))

    def _repr_png_(self) -> Optional[bytes]:
        return self.png()

    def plot(self, ax: Any = None) -> Any:
        """The run's level over its steps on matplotlib axes (made if none)."""
        return _plot_levels(self.levels, ax, "taking part (%)")


class Population:
    """A crowd: every member's entry and exit thresholds, in whole percent.

    ``Population(entry, exit=None)`` takes one entry a member (a sequence or
    a numpy array of whole numbers) and, optionally, one exit a member
    (``nan`` or any exit not above the entry, or above 100, never comes).
    As in a data file, an entry above 100 makes no member (the row counts),
    and a negative entry is refused. ``Population.read`` reads a data file,
    ``Population.generate`` draws one from a plan.
    """

    def __init__(self, entry: Any, exit: Any = None) -> None:
        self._crowd = _core.crowd_from_thresholds(np.asarray(entry, dtype=float), None if exit is None else np.asarray(exit, dtype=float))
        self._words: Optional[List[str]] = None
        self._curve: Optional[np.ndarray] = None

    @classmethod
    def _made(cls, crowd: Any, words: Optional[List[str]]) -> "Population":
        made = cls.__new__(cls)
        made._crowd = crowd
        made._words = words
        made._curve = None
        return made

    @classmethod
    def read(cls, path: Union[str, os.PathLike], data_set: int = 0) -> "Population":
        """The members of data set 0 or 1 of a data file (four numbers a
        record: entry and exit of data set 0, then of data set 1)."""
        path = os.fspath(path)
        return cls._made(_core.crowd_from_file(path, data_set), ["--file", path, "--data-set", str(data_set)])

    @classmethod
    def generate(cls, members: int, entry0: str = "normal:40,15", exit0: str = "never", entry1: str = "normal:25,10",
                 exit1: str = "normal:60,15", seed: int = 0, crowd: str = "random", data_set: int = 0) -> "Population":
        """Data set ``data_set`` of the crowd ``tolvane-cli generate`` writes
        for this plan and seed (``crowd="quantile"``: the expected crowd)."""
        made = _core.crowd_from_plan(int(members), entry0, exit0, entry1, exit1, _seed(seed), crowd, int(data_set))
        return cls._made(made, None)

    @property
    def members(self) -> int:
        """Members (rows whose entry is 0 … 100)."""
        return self._crowd.members

    @property
    def rows(self) -> int:
        return self._crowd.rows

    @property
    def curve(self) -> np.ndarray:
        """The reaction curve: the share (percent) taking part at each level 0 … 100."""
        if self._curve is None:
            self._curve = _core.curve(self._crowd)
            self._curve.setflags(write=False)
        return self._curve

    def counts(self) -> np.ndarray:
        """Members by entry (rows 0 … 100) and exit (columns 1 … 100, then
        101 for those who never leave; column 0 is empty)."""
        return self._crowd.counts()

    def _words_for(self, command: str) -> Optional[List[str]]:
        return None if self._words is None else ["tolvane-cli", command] + self._words

    def run(self, start: Optional[float] = None, steps: Optional[int] = 50, seed: int = 0, runs: int = 1) -> Union[Run, List[Run]]:
        """Runs the curve: from ``start`` (a level 0 ≤ L < 100), or from the
        start the seed draws (``runs`` runs, the first from ``seed``, as
        ``tolvane-cli sim --seed N --runs K``); ``steps=None`` runs until
        the run stands on its cycle."""
        words = self._words_for("sim")
        length = [] if steps == 50 else ["--until-settled"] if steps is None else ["--steps", str(steps)]
        if start is not None:
            if runs != 1:
                raise ValueError("runs: a given start makes every run the same; give one or the other")
            levels, cycle = _core.run_from(self._crowd, float(start), steps)
            return Run(levels, float(start), None, _command(words + ["--start", repr(float(start))] + length + ["--format", "json"]) if words else None,
                       cycle, self.curve)
        command = None
        if words:
            command = _command(words + ["--seed", str(seed)] + (["--runs", str(runs)] if runs != 1 else []) + length + ["--format", "json"])
        made = [Run(levels, begin, each, command, cycle, self.curve)
                for each, begin, levels, cycle in _core.runs_seeded(self._crowd, _seed(seed), int(runs), steps)]
        return made[0] if runs == 1 else made

    def equilibria(self) -> Dict[str, Any]:
        """Every cycle of the curve's map with its kind and basin, the
        tipping boundaries, the critical mass and the crossings, as
        ``tolvane-cli equilibria --format json`` gives them."""
        return json.loads(_core.equilibria_json(self._crowd))

    def png(self, seeds: Sequence[int] = (), scale: int = 1, axes: bool = True, chart: str = "both") -> Optional[bytes]:
        """The charts as the classic window shows them after Curve and a Sim
        run for each seed (``chart``: "both", "curve" or "series"), drawn by
        the project's own drawing program: PNG bytes, or None where it is not
        installed (the package tolvane has it)."""
        if chart not in ("both", "curve", "series"):
            raise ValueError(f"chart: 'both', 'curve' or 'series', not {chart!r}")
        arguments = ["--scale", str(int(scale)), "--chart", chart] + (["--axes"] if axes else []) + [str(_seed(seed)) for seed in seeds]
        return _draw(arguments, "".join(f"{value!r}\n" for value in self.curve.tolist()))

    def _repr_png_(self) -> Optional[bytes]:
        return self.png()

    def plot(self, ax: Any = None) -> Any:
        """The reaction curve with the diagonal on matplotlib axes (made if none)."""
        import matplotlib.pyplot as plt
        ax = ax or plt.gca()
        ax.plot(range(101), self.curve, label="reaction curve")
        ax.plot([0, 100], [0, 100], color="grey", linewidth=0.8, label="level = share")
        ax.set_xlabel("level (%)")
        ax.set_ylabel("taking part (%)")
        ax.set_xlim(0, 100)
        ax.set_ylim(0, 100)
        return ax

    def __repr__(self) -> str:
        return f"Population(members={self.members})"


def scan(vary: str, members: Union[int, str] = 100, entry0: str = "normal:40,15", exit0: str = "never", entry1: str = "normal:25,10",
         exit1: str = "normal:60,15", crowd: str = "quantile", repeats: Optional[int] = None, seed: int = 0, data_set: int = 0,
         start: float = 0, threads: Optional[int] = None, frame: Optional[bool] = None) -> Any:
    """Many crowds, one number of the plan varied over a grid, as
    ``tolvane-cli scan`` runs them: ``vary="S=5:40:0.5"`` and the name S
    written in place of a number (``entry0="normal:25,S"``, or
    ``members="S"``). Each crowd's run from ``start`` goes on until it
    stands on its cycle. Quantile crowds (one expected crowd a value):
    value, final (the cycle's lowest level), cycle, steps. Random crowds
    (``repeats`` a value, default 1000, from ``seed``): value, crowds, mean,
    min, q25, median, q75, max, share_above_half of the finals, and the
    histogram of finals (101 counts a value; in a DataFrame a column of
    arrays). A pandas DataFrame when pandas is there (``frame=False``: a
    dict of numpy arrays); its ``attrs["command"]`` is the companion's."""
    columns = _core.scan_crowds(vary, str(members), [entry0, exit0, entry1, exit1], crowd, repeats, _seed(seed), int(data_set),
                                float(start), threads)
    words = ["tolvane-cli", "scan", "--vary", vary]
    defaults = {"--members": "100", "--entry0": "normal:40,15", "--exit0": "never", "--entry1": "normal:25,10", "--exit1": "normal:60,15"}
    for option, given in zip(defaults, [str(members), entry0, exit0, entry1, exit1]):
        if given != defaults[option]:
            words += [option, given]
    if crowd != "quantile":
        words += ["--crowd", crowd, "--seed", str(seed)]
    if repeats is not None:
        words += ["--repeats", str(repeats)]
    if data_set:
        words += ["--data-set", str(data_set)]
    if start:
        words += ["--start", repr(float(start))]
    command = _command(words + ["--format", "json"])
    return _frame(columns, command, frame)


def theory(entry: str, degrees: str, seeds: Optional[str] = None, window: bool = False) -> Dict[str, Any]:
    """The cascade condition and the expected final share (percent) on large
    random graphs of a degree distribution ("poisson:Z", "regular:K",
    "powerlaw:GAMMA,KMIN,KMAX") with entry thresholds ("const:18",
    "normal:20,5", "uniform:10,30"), as ``tolvane-cli theory`` gives them;
    ``seeds="random:F"`` a seed fraction (default: a vanishing seed);
    ``window``: the range of Poisson mean degree where global cascades are
    possible (its high end None where it is open)."""
    return _core.theory_of(entry, degrees, seeds, bool(window))


def published() -> List[Dict[str, str]]:
    """The field's published results this package computes again (name,
    summary, citation), as ``tolvane-cli reproduce`` lists them."""
    return [{"name": name, "summary": summary, "citation": citation} for name, summary, citation in _core.published_results()]


def reproduce(name: str, quick: bool = False, threads: Optional[int] = None) -> Dict[str, Any]:
    """Runs one published result as ``tolvane-cli reproduce NAME`` does (seed
    1): each of the paper's numbers beside ours with its band and whether
    it passes; ``quick`` with fewer runs and smaller graphs."""
    return _core.reproduce(name, bool(quick), threads)


def _frame(columns: Dict[str, Any], command: Optional[str], frame: Optional[bool]) -> Any:
    if frame is False:
        columns["command"] = command
        return columns
    try:
        import pandas
    except ImportError:
        if frame:
            raise
        columns["command"] = command
        return columns
    # A table a row (the histogram's 101 counts) becomes a column of arrays.
    table = pandas.DataFrame({key: list(value) if isinstance(value, np.ndarray) and value.ndim == 2 else value for key, value in columns.items()})
    table.attrs["command"] = command
    return table


def scan_networks(graph: Union[str, "Network"], vary: str, entry: Optional[str] = None, exit: Optional[str] = None,
                  entry_from: Optional[str] = None, exit_from: Optional[str] = None, seeds: str = "count:1", start: Optional[str] = None,
                  update: str = "sync", steps: Optional[int] = None, settle_limit: Optional[int] = None, repeats: int = 1000, seed: int = 0,
                  crowd: str = "random", global_share: float = 1, theory: bool = False, threads: Optional[int] = None,
                  cycles: bool = False, frame: Optional[bool] = None) -> Any:
    """Cascades over graphs, one number varied over a grid, as
    ``tolvane-cli scan --graph`` runs them: ``graph`` a family's text with
    the varied name in it ("er:10000,Z", ``vary="Z=1:10:0.5"``) or a
    Network read once (the name then in entry, exit, seeds or start; it may
    stand for the share of ``update="partial:A"`` too);
    ``repeats`` realisations a value, each with its own graph, thresholds
    and seeds from ``seed``. Columns: value, networks, mean, min, q25,
    median, q75, max, share_above_half and share_global of the final levels
    (percent of the nodes; share_global NaN where runs may fall: exits or
    start nodes), and with ``theory`` the theory's possible, condition and
    final; with ``cycles`` each realisation's cycle (the levels its run ends
    on: a bifurcation picture's points). entry_from, exit_from: a property of the network's nodes (read
    with ``properties=[…]``). A DataFrame, or a dict of numpy arrays without
    pandas (``frame=False``); ``attrs["command"]`` is the companion's."""
    network = graph if isinstance(graph, Network) else None
    family = "" if network is not None else str(graph)
    columns = _core.scan_networks(family, None if network is None else network._graph, vary, entry or "", exit or "", entry_from or "",
                                  exit_from or "", crowd, seeds, start or "", update, steps, settle_limit, int(repeats), _seed(seed),
                                  float(global_share), bool(theory), threads, bool(cycles))
    command = None
    if network is None or (network._words is not None and network._words[0] == "--graph-file"):
        words = ["tolvane-cli", "scan"] + (["--graph", family] if network is None else network._words) + ["--vary", vary]
        for option, given in (("--entry0", entry), ("--exit0", exit), ("--entry-from", entry_from), ("--exit-from", exit_from), ("--start", start)):
            if given:
                words += [option, given]
        if seeds != "count:1":
            words += ["--seeds", seeds]
        if crowd != "random":
            words += ["--crowd", crowd]
        words += _rule_words(update, steps, settle_limit)
        if global_share != 1:
            words += ["--global", repr(float(global_share))]
        if theory:
            words += ["--theory"]
        if cycles:
            words += ["--cycles"]
        command = _command(words + ["--repeats", str(repeats), "--seed", str(seed), "--format", "json"])
    return _frame(columns, command, frame)


CascadeSeeds = Union[str, int, float, Sequence[int], np.ndarray]


@dataclass(frozen=True)
class Cascade:
    """One run of the rule on a network: the share of nodes taking part
    (percent) at each step, step 0 first, and how it ended."""

    seed: int
    levels: np.ndarray
    final: float
    steps: int
    period: Optional[int]
    enters: Optional[int]
    command: Optional[str] = None
    cycle: Optional[List[float]] = None  # the levels of the cycle the run ends on (None: not settled)
    title: str = field(default="", repr=False)  # what the picture says of the run
    first: Optional[np.ndarray] = field(default=None, repr=False)   # each node's first step taking part, -1 for never
    state: Optional[np.ndarray] = field(default=None, repr=False)   # 1 where the node takes part at the last step
    entry: Optional[np.ndarray] = field(default=None, repr=False)   # each node's entry threshold, percent
    exit: Optional[np.ndarray] = field(default=None, repr=False)    # each node's exit threshold, nan for never

    @property
    def settled(self) -> bool:
        return self.period is not None

    def png(self, scale: int = 1) -> Optional[bytes]:
        """The run's level over its steps as ``cascade --plot`` draws a
        single run, byte for byte (PNG; None without the drawing program)."""
        return _draw(["--series-plot", "--scale", str(scale)], _series_text(self.title or f"seed {self.seed}", [self.levels]))

    def _repr_png_(self) -> Optional[bytes]:
        return self.png()

    def plot(self, ax: Any = None) -> Any:
        """The run's level over its steps on matplotlib axes (made if none)."""
        return _plot_levels(self.levels, ax, "nodes taking part (%)")


class Network:
    """A graph to run the rule on: a family drawn again for each run's seed
    (``Network.family("er:10000,4")``), a graph file read by the companion's
    readers (``Network.read``), two arrays of ends (``Network.from_edges``)
    or a networkx, igraph or graph-tool graph."""

    def __init__(self, graph: Any, words: Optional[List[str]]) -> None:
        self._graph = graph
        self._words = words

    @classmethod
    def family(cls, text: str) -> "Network":
        """er:N,Z, regular:N,K, ring:N,R, ws:N,R,P, ba:N,M, config:N,poisson:Z|powerlaw:G,KMIN,KMAX."""
        return cls(_core.graph_from_family(text), ["--graph", text])

    @classmethod
    def read(cls, path: Union[str, os.PathLike], directed: bool = False, format: Optional[str] = None,
             properties: Sequence[str] = ()) -> "Network":
        """A graph file: an edge list, CSV, Matrix Market, GraphML, GML,
        Pajek or graph-tool's .gt, compressed or not; ``properties`` names
        node properties (attributes) to keep as numbers (``values``)."""
        path = os.fspath(path)
        graph = _core.graph_from_file(path, bool(directed), format or "", list(properties))
        words = ["--graph-file", path] + (["--directed"] if directed else []) + (["--graph-format", format] if format else [])
        return cls(graph, words)

    @classmethod
    def from_edges(cls, sources: Any, targets: Any, nodes: Optional[int] = None, directed: bool = False,
                   names: Optional[Sequence[str]] = None) -> "Network":
        """Ties from two arrays of node ids (0 … nodes - 1); node i is named
        ``names[i]``, or ``str(i)``. Self-loops and repeated ties are dropped."""
        graph = _core.graph_from_edges(np.asarray(sources), np.asarray(targets), nodes, bool(directed),
                                       None if names is None else [str(name) for name in names])
        return cls(graph, None)

    @classmethod
    def from_networkx(cls, graph: Any) -> "Network":
        """A networkx graph: its nodes in their order, named by ``str``."""
        order = list(graph.nodes())
        index = {node: i for i, node in enumerate(order)}
        ends = np.array([(index[a], index[b]) for a, b in graph.edges()], dtype=np.int64).reshape(-1, 2)
        return cls.from_edges(ends[:, 0], ends[:, 1], len(order), graph.is_directed(), [str(node) for node in order])

    @classmethod
    def from_igraph(cls, graph: Any) -> "Network":
        """An igraph graph: vertex i is node i, named by its "name" attribute where it has one."""
        ends = np.array(graph.get_edgelist(), dtype=np.int64).reshape(-1, 2)
        names = [str(name) for name in graph.vs["name"]] if "name" in graph.vs.attributes() else None
        return cls.from_edges(ends[:, 0], ends[:, 1], graph.vcount(), graph.is_directed(), names)

    @classmethod
    def from_graph_tool(cls, graph: Any) -> "Network":
        """A graph-tool graph: vertex i is node i."""
        ends = np.asarray(graph.get_edges(), dtype=np.int64).reshape(-1, 2)
        return cls.from_edges(ends[:, 0], ends[:, 1], graph.num_vertices(), graph.is_directed())

    @property
    def nodes(self) -> int:
        return self._graph.nodes

    @property
    def edges(self) -> Optional[int]:
        """Ties (None for a family, whose graph each seed draws)."""
        return self._graph.edges

    @property
    def directed(self) -> bool:
        return self._graph.directed

    @property
    def names(self) -> Optional[List[str]]:
        """Every node's name (made once, then kept)."""
        if not hasattr(self, "_names"):
            self._names = self._graph.names
        return self._names

    @property
    def dropped(self) -> Dict[str, int]:
        loops, repeated = self._graph.dropped
        return {"self_loops": loops, "repeated": repeated}

    def values(self, name: str) -> Optional[np.ndarray]:
        """The numbers of the node property ``name`` asked for when read."""
        return self._graph.values(name)

    def degrees(self, seed: int = 0) -> np.ndarray:
        """Every node's degree (in-degree for a directed graph); a family's
        for the graph the seed draws."""
        return _core.degrees(self._graph, _seed(seed))

    def ties(self, seed: int = 0) -> "tuple[np.ndarray, np.ndarray]":
        """Each tie once, as two arrays of ends."""
        return _core.ties(self._graph, _seed(seed))

    def _seeds_text(self, seeds: CascadeSeeds) -> str:
        if isinstance(seeds, str):
            return seeds
        if isinstance(seeds, bool):
            raise ValueError(f"seeds: a choice such as 'count:1', a count, a share or node ids, not {seeds!r}")
        if isinstance(seeds, (int, np.integer)):
            return f"count:{int(seeds)}"
        if isinstance(seeds, (float, np.floating)):
            return f"random:{float(seeds)!r}"
        ids = np.asarray(seeds)
        if ids.ndim != 1 or (ids.size and ids.dtype.kind not in "iu"):
            raise ValueError("seeds: node ids as a one-dimensional array of whole numbers")
        if ids.size == 0:
            raise ValueError("seeds: no nodes given")
        chosen = self._graph.names_of(ids.astype(np.int64).tolist())
        for node, name in zip(ids.tolist(), chosen):
            if "," in name:
                raise ValueError(f"seeds: node {node}'s name {name!r} holds a comma, which a list of seeds cannot")
        return "nodes:" + ",".join(chosen)

    def cascade(self, entry: Any = None, exit: Any = None, seeds: CascadeSeeds = "count:1", start: Optional[str] = None,
                update: str = "sync", steps: Optional[int] = None, settle_limit: Optional[int] = None, runs: int = 1,
                seed: int = 0, crowd: str = "random", threads: Optional[int] = None,
                nodes: bool = False) -> Union[Cascade, List[Cascade]]:
        """Runs the rule as ``tolvane-cli cascade`` does.

        entry, exit: a distribution ("const:18", "normal:25,10",
        "uniform:10,30", "ladder") of percentages of the neighbours,
        "count:K" (K neighbours, whatever the degree), or an array of each
        node's threshold in percent (a graph of given nodes only); exit None
        never comes.
        seeds: held taking part at every step — a choice ("count:1",
        "random:0.01", "top-degree:5", "nodes:a,b"), a count (int), a share
        (float) or an array of node ids. start: "random:F", nodes taking
        part at step 0 only. update: "sync" (all at once), "async" (one at
        a time in a random order) or "partial:A" (each node with probability
        A at once, the others kept). steps: run this many; None runs until
        settled (at most settle_limit steps). runs: each with its own graph,
        thresholds and seeds from ``seed`` (the first run's seed), run on
        ``threads`` threads (every core). nodes: keep each node's first step,
        last state and thresholds (one run).
        Ctrl+C stops the runs (KeyboardInterrupt)."""
        entry_text = entry if isinstance(entry, str) or entry is None else None
        exit_text = exit if isinstance(exit, str) or exit is None else None
        entry_values = None if entry_text is not None or entry is None else np.asarray(entry, dtype=float)
        exit_values = None if exit_text is not None or exit is None else np.asarray(exit, dtype=float)
        seeds_text = self._seeds_text(seeds)
        made = _core.cascade(self._graph, entry_text, exit_text, entry_values, exit_values, crowd, seeds_text, start, update,
                             steps, settle_limit, int(runs), _seed(seed), threads, bool(nodes))
        command = None
        if self._words is not None and entry_values is None and exit_values is None:
            words = ["tolvane-cli", "cascade"] + self._words + ["--entry", entry_text]
            if exit_text is not None and exit_text != "never":
                words += ["--exit", exit_text]
            if crowd != "random":
                words += ["--crowd", crowd]
            words += ["--seeds", seeds_text]
            if start is not None:
                words += ["--start", start]
            words += _rule_words(update, steps, settle_limit)
            if runs != 1:
                words += ["--runs", str(runs)]
            command = _command(words + ["--seed", str(seed), "--format", "json"])
        own = "each node's own"
        title = f"{self._graph.text}, entry {entry_text or own}" + (f", exit {exit_text}" if exit_text not in (None, "never") else "")
        title += (", one at a time" if update == "async" else f", a share {float(update[8:])!r} at a time" if update.startswith("partial:") else ", all at once")
        results = [Cascade(command=command, title=title, **run) for run in made]
        return results[0] if runs == 1 else results

    def theory(self, entry: str, seeds: CascadeSeeds = "count:1") -> Optional[Dict[str, Any]]:
        """The cascade condition, the expected final share and the window of
        mean degrees for the entry distribution, on this family's degree
        distribution or the graph's own degrees (None where the theory does
        not apply)."""
        return _core.theory(self._graph, entry, self._seeds_text(seeds))

    def __repr__(self) -> str:
        what = self._graph.text
        return f"Network({what!r}, nodes={self.nodes}" + ("" if self.edges is None else f", edges={self.edges}") + ")"
