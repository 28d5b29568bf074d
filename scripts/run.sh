#!/usr/bin/env bash
# Installs what is missing, builds the three programs and opens the classic
# window on the bundled example population (the window reads tolvane.txt in
# its current folder); says where the explorer and the companion are.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "run.sh: three programs were built:"
echo "    the classic window   $PWD/$build/tolvane (starting now, in examples/)"
echo "    the explorer         $PWD/$build/explorer/tolvane-explorer"
echo "    the companion        $PWD/$build/cli/tolvane-cli (tolvane-cli --help lists its commands)"
echo "run.sh: to call them by name, as the README does:"
echo "    export PATH=\"$PWD/$build:$PWD/$build/cli:$PWD/$build/explorer:\$PATH\""
cd examples
exec "../$build/tolvane"
