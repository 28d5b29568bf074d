"""The examples' notebook runs from start to end, its own checks holding."""

import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_the_notebook_runs(monkeypatch):
    nbformat = pytest.importorskip("nbformat")
    nbclient = pytest.importorskip("nbclient")
    monkeypatch.chdir(ROOT)
    notebook = nbformat.read(ROOT / "examples" / "python" / "thresholds.ipynb", as_version=4)
    nbclient.NotebookClient(notebook, timeout=300, kernel_name="python3", resources={"metadata": {"path": str(ROOT)}}).execute()
    shown = [output for cell in notebook.cells if cell.cell_type == "code" for output in cell.get("outputs", [])]
    assert not [output for output in shown if output.output_type == "error"]
    # The riot's numbers, and a picture where the drawing program is found.
    texts = [output.get("data", {}).get("text/plain", "") for output in shown]
    assert "(100.0, 1.0)" in texts
