"""Bad input raises ValueError or OSError with the companion's words, and
never crashes; Ctrl+C stops a long run."""

import os
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import tolvane

EXAMPLES = os.environ["TOLVANE_EXAMPLES"]
KARATE = os.path.join(EXAMPLES, "graphs", "karate.txt")
family = tolvane.Network.family("er:200,4")
karate = tolvane.Network.read(KARATE)

BAD = [
    (lambda: tolvane.Population(entry=[10, -1]), ValueError, "entry: member 1 has a negative threshold (-1)"),
    (lambda: tolvane.Population(entry=[10, 2.5]), ValueError, "is no whole number"),
    (lambda: tolvane.Population(entry=[[1, 2]]), ValueError, "one-dimensional"),
    (lambda: tolvane.Population(entry=["a"]), ValueError, ""),
    (lambda: tolvane.Population(entry=[1, 2], exit=[3]), ValueError, "exit: 1 thresholds for 2 entries"),
    (lambda: tolvane.Population(entry=[101]).curve, ValueError, "no members"),
    (lambda: tolvane.Population.read("/nonexistent/tolvane.txt"), FileNotFoundError, "/nonexistent/tolvane.txt: a folder on its path does not exist"),
    (lambda: tolvane.Population.read(EXAMPLES), IsADirectoryError, "it is a folder"),
    (lambda: tolvane.Population.read(os.path.join(EXAMPLES, "tolvane.txt"), 2), ValueError, "data_set: 0 or 1, not 2"),
    (lambda: tolvane.Population.read(sys.executable), ValueError, "is not a whole number"),
    (lambda: tolvane.Population.generate(0), ValueError, "members: 1"),
    (lambda: tolvane.Population.generate(10, entry0="normal:1"), ValueError, "entry0: must be normal:MEAN,SD"),
    (lambda: tolvane.Population(entry=range(10)).run(start=100), ValueError, "start: a level 0 ≤ L < 100"),
    (lambda: tolvane.Population(entry=range(10)).run(seed=-1), ValueError, "seed: 0 … 4294967295"),
    (lambda: tolvane.Network.family("er:10,x"), ValueError, "'x' in the graph family er:10,x is no number"),
    (lambda: tolvane.Network.read("/nonexistent.txt"), FileNotFoundError, "/nonexistent.txt: cannot read the file (No such file or directory)"),
    (lambda: tolvane.Network.read(sys.executable), ValueError, "bytes that are no text"),
    (lambda: tolvane.Network.read(KARATE, format="xml"), ValueError, "format: edgelist, csv"),
    (lambda: tolvane.Network.read(KARATE, properties=["age"]), ValueError, "age"),
    (lambda: tolvane.Network.from_edges([0, 1], [1]), ValueError, "targets: 1 ends for 2 sources"),
    (lambda: tolvane.Network.from_edges([0, -1], [1, 2]), ValueError, "sources: -1 is no node id"),
    (lambda: tolvane.Network.from_edges([0, 1.5], [1, 2]), ValueError, "sources: 1.5 is no node id"),
    (lambda: tolvane.Network.from_edges([0, 5], [1, 2], nodes=3), ValueError, "nodes: 3, but a tie ends at node 5"),
    (lambda: tolvane.Network.from_edges([0], [1], names=["a"]), ValueError, "names: 1 names for 2 nodes"),
    (lambda: family.cascade(), ValueError, "entry: the entry thresholds are needed"),
    (lambda: family.cascade(entry="cnst:1"), ValueError, "entry: must be normal:MEAN,SD, uniform:LOW,HIGH, ladder, const:V, not 'cnst:1'"),
    (lambda: family.cascade(entry="const:1", seeds="bad"), ValueError, "seeds: must be random:FRACTION, count:K"),
    (lambda: family.cascade(entry="const:1", seeds=[1, 2]), ValueError, "a family's nodes have no names"),
    (lambda: family.cascade(entry=np.zeros(200)), ValueError, "need a graph of given nodes"),
    (lambda: family.cascade(entry="const:1", update="partly"), ValueError, "update: 'sync', 'async' or 'partial:A' with 0 < A ≤ 1, not 'partly'"),
    (lambda: family.cascade(entry="const:1", runs=0), ValueError, "runs: 1 … 1000"),
    (lambda: family.cascade(entry="const:1", steps=5, settle_limit=5), ValueError, "give steps or settle_limit"),
    (lambda: family.cascade(entry="const:1", runs=2, nodes=True), ValueError, "give runs=1"),
    (lambda: karate.cascade(entry=np.zeros(33)), ValueError, "entry: 33 thresholds for 34 nodes"),
    (lambda: karate.cascade(entry=np.full(34, np.nan)), ValueError, "is no finite number"),
    (lambda: karate.cascade(entry="const:1", seeds=[40]), ValueError, "seeds: node 40 is not among the 34 nodes"),
    (lambda: karate.cascade(entry="const:1", seeds="nodes:1,999"), ValueError, "999"),
    (lambda: tolvane.scan("S=5:1:1", entry0="normal:25,S"), ValueError, "vary: the range is empty: TO is below FROM"),
    (lambda: tolvane.scan("S=1:5:1"), ValueError, "vary: 'S' stands nowhere in the plan"),
    (lambda: tolvane.scan("S=1:5:1", entry0="normal:25,S", repeats=5), ValueError, "repeats: only random crowds repeat"),
    (lambda: tolvane.scan("S=-5:5:1", entry0="normal:25,S"), ValueError, "vary: the plan makes no population at S = -5: entry0 normal:25,-5"),
    (lambda: tolvane.scan_networks("er:100,Z", "Z=1:3:1"), ValueError, "entry: a scan over graphs needs the nodes' entry thresholds"),
    (lambda: tolvane.scan_networks("er:100,4", "Z=1:3:1", entry="const:10"), ValueError, "vary: 'Z' stands nowhere"),
    (lambda: tolvane.scan_networks("er:100,Z", "Z=-1:3:1", entry="const:10"), ValueError, "graph: "),
    (lambda: tolvane.scan_networks(family, "E=1:3:1", entry="const:E"), ValueError, "give a family's text with the varied name in it"),
    (lambda: tolvane.scan_networks(karate, "E=1:3:1", entry_from="age", exit="const:E"), ValueError, "entry_from: the graph holds no property 'age'"),
    (lambda: tolvane.theory("ladder", "poisson:4"), ValueError, "entry: the theory takes normal, uniform or const entries"),
    (lambda: tolvane.theory("const:18", "binomial:4"), ValueError, "degrees: must be poisson:Z, regular:K or powerlaw:GAMMA,KMIN,KMAX"),
    (lambda: tolvane.theory("const:18", "regular:4", window=True), ValueError, "window: the window is over the mean of Poisson degrees"),
    (lambda: tolvane.theory("const:18", "poisson:4", seeds="random:0"), ValueError, "seeds: random:FRACTION with 0 < FRACTION ≤ 1"),
    (lambda: tolvane.reproduce("no-such-result"), ValueError, "name: 'no-such-result' is no result this package reproduces"),
    (lambda: tolvane.Network.family("er:4000000000,4").cascade(entry="const:1"), (ValueError, MemoryError), ""),
]


@pytest.mark.parametrize("call,error,words", BAD, ids=range(len(BAD)))
def test_bad_input_is_refused_with_its_reason(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


def test_the_companions_wording_for_a_file(tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("10 20 30 40\n5 x 1 1\n")
    with pytest.raises(ValueError) as raised:
        tolvane.Population.read(bad)
    printed = subprocess.run([os.environ["TOLVANE_CLI"], "curve", "--file", str(bad)], capture_output=True, text=True)
    assert printed.returncode == 1
    assert printed.stderr.strip() == "tolvane-cli: " + str(raised.value)


@pytest.mark.parametrize("read", [tolvane.Population.read, tolvane.Network.read])
def test_a_pipe_or_a_device_is_refused_at_once(tmp_path, read):
    pipe = tmp_path / "pipe"
    os.mkfifo(pipe)
    for path in (pipe, "/dev/zero"):
        with pytest.raises(ValueError) as raised:
            read(path)
        assert "not a regular file" in str(raised.value)


def test_ctrl_c_stops_a_long_cascade():
    # Every node swings in and out at each step, on 300,000 nodes, for
    # 100,000 steps: hours, unless stopped.
    script = (
        "import sys, time, tolvane\n"
        "net = tolvane.Network.family('er:300000,10')\n"
        "print('ready', flush=True)\n"
        "began = time.monotonic()\n"
        "try:\n"
        "    net.cascade(entry='const:0', exit='const:50', steps=100000, seed=1, runs=2)\n"
        "except KeyboardInterrupt:\n"
        "    print('stopped', round(time.monotonic() - began, 1), flush=True)\n"
    )
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True, env=os.environ)
    try:
        assert child.stdout.readline().strip() == "ready"
        time.sleep(1.5)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        child.kill()
    assert child.returncode == 0
    assert out.startswith("stopped")
