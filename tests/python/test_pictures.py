"""The pictures a notebook shows are the companion's, byte for byte, drawn by
the project's own drawing program; matplotlib draws them when asked."""

import os
import shlex
import subprocess

import pytest

import tolvane

CLI = os.environ["TOLVANE_CLI"]
DATA = os.path.join(os.environ["TOLVANE_EXAMPLES"], "tolvane.txt")


@pytest.fixture(autouse=True)
def drawing_program(monkeypatch):
    monkeypatch.setenv("TOLVANE_RENDER", os.path.join(os.path.dirname(CLI), "tolvane-render"))


def test_a_crowds_charts_are_the_companions_render(tmp_path):
    population = tolvane.Population.read(DATA, 1)
    out = tmp_path / "charts.png"
    subprocess.run([CLI, "render", "--file", DATA, "--data-set", "1", "--seed", "7", "--axes", "--out", str(out)], check=True, capture_output=True)
    assert population.png(seeds=[7]) == out.read_bytes()
    shown = population.run(seed=7).png()
    assert shown is not None and shown.startswith(b"\x89PNG")
    assert population.run(seed=7, steps=None).png() is None  # not a run the window shows


def test_a_cascades_picture_is_the_companions_plot(tmp_path):
    run = tolvane.Network.family("er:2000,4").cascade(entry="const:18", exit="const:70", steps=30, seed=3)
    out = tmp_path / "run.png"
    subprocess.run(shlex.split(run.command.replace("tolvane-cli", CLI, 1)) + ["--plot", str(out)], check=True, capture_output=True)
    assert run._repr_png_() == out.read_bytes()


def test_without_the_drawing_program_a_notebook_shows_the_text(monkeypatch):
    monkeypatch.setenv("TOLVANE_RENDER", "/nonexistent/tolvane-render")
    assert tolvane.Population(entry=range(100))._repr_png_() is None


def test_matplotlib_draws_them():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, (left, right) = plt.subplots(1, 2)
    population = tolvane.Population.read(DATA)
    population.plot(left)
    assert left.lines[0].get_ydata().tolist() == population.curve.tolist()
    run = tolvane.Network.family("er:500,4").cascade(entry="const:20", seed=1)
    run.plot(right)
    assert right.lines[0].get_ydata().tolist() == run.levels.tolist()
    plt.close(figure)
