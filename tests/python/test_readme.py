"""The README's "In Python" examples print what it shows."""

import doctest
import os
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_the_readmes_python_prints_what_it_shows(monkeypatch):
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    section = text.split("\n## In Python\n", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```python\n(.*?)```", section, re.S)
    assert blocks, "the section shows no Python"
    monkeypatch.chdir(ROOT)  # its paths are the repository's
    parser = doctest.DocTestParser()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    for number, block in enumerate(blocks):
        runner.run(parser.get_doctest(block, {}, f"README In Python {number + 1}", "README.md", 0))
    failed, tried = runner.summarize(verbose=False)
    assert tried > 0
    assert failed == 0


def test_the_packages_own_example_prints_what_it_shows():
    import tolvane

    failed, tried = doctest.testmod(tolvane, optionflags=doctest.NORMALIZE_WHITESPACE)
    assert tried > 0
    assert failed == 0
