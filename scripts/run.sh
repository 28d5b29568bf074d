#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window on the
# bundled example population (the window reads tolvane.txt in its current folder).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "run.sh: the companion is $PWD/$build/cli/tolvane-cli; to call both programs by name, as the README does:"
echo "    export PATH=\"$PWD/$build:$PWD/$build/cli:$PWD/$build/explorer:\$PATH\""
cd examples
exec "../$build/tolvane"
