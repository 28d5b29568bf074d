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
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    # The build is good; only the window needs a desktop. Show the example
    # population the way that works here instead, and end as a success.
    echo "run.sh: no display here, so the windows cannot open; the companion works without one. A run of the example population:"
    "../$build/cli/tolvane-cli" sim --file tolvane.txt --start 30 --steps 10
    echo "run.sh: on a desktop, start the window with: cd $PWD && ../$build/tolvane"
    exit 0
fi
exec "../$build/tolvane"
