#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Python package as a researcher installs it beside Debian's packages:
# a virtual environment with the system's site packages, and pip building
# ./python with the project's CMake, offline. The installed package then
# gives the companion's numbers, from outside the source tree.
#
#   pip_install_test.sh SOURCE_DIR TOLVANE_CLI
set -euo pipefail
source_dir=$(realpath "$1")
cli=$(realpath "$2")
fail() { echo "pip install: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the tree without its builds: pip builds in the folder it is given.
mkdir "$work/tree"
tar -C "$source_dir" --exclude=./build --exclude='./build-*' --exclude=./web/node_modules --exclude=./.git --exclude=./python/build -cf - . \
    | tar -C "$work/tree" -xf - || fail "cannot copy the tree"
/usr/bin/python3 -m venv --system-site-packages "$work/env" || fail "no virtual environment (python3-venv)"
"$work/env/bin/pip" install --no-build-isolation --no-index --quiet "$work/tree/python" >"$work/pip.log" 2>&1 || fail "pip failed: $(tail -20 "$work/pip.log")"
cd "$work"
"$work/env/bin/python" - "$cli" "$work/env" <<'PY' || fail "the installed package does not give the companion's numbers"
import json, subprocess, sys
import tolvane
assert tolvane.__file__.startswith(sys.argv[2]), tolvane.__file__
run = tolvane.Network.family("er:5000,5").cascade(entry="normal:18,5", exit="const:70", runs=3, seed=4)
printed = json.loads(subprocess.run([sys.argv[1]] + run[0].command.split()[1:], capture_output=True, text=True, check=True).stdout)
assert [r.levels.tolist() for r in run] == [r["levels"] for r in printed["runs"]]
print("pip install: the package in", sys.argv[2], "gives the companion's runs")
PY
