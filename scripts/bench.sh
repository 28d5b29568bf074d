#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree with the benchmarks and
# runs them: the reader against a plain read, start-up against a bare Qt
# window, and the Curve and Sim commands against a full repaint. Each closes
# with a table of ratios to its baseline. Extra arguments go to every
# benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --bench
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
for bench in reader_bench companion_bench scan_bench network_bench graph_file_bench explorer_bench startup_bench commands_bench; do
    echo "== $bench"
    "$build/bench/$bench" "$@"
done
# The network kernel against graph-tool's threshold dynamics (Debian's
# python3-graph-tool, which --bench installs with numpy, pandas and igraph
# for graph_file_bench's comparisons).
echo "== graph_tool_compare"
/usr/bin/python3 bench/graph_tool_compare.py "$build"
# A class of 300 simulated students, the server on one core.
echo "== class_bench"
bash bench/class_bench.sh "$build/cli/tolvane-cli" "$build/bench/class_load_bench" 5
# The page: its model against the same functions built natively (under
# node), and the page itself in chromium; scripts/build-web.sh makes it.
scripts/build-web.sh build/web >/dev/null
echo "== web_bench"
node bench/web_bench.cjs build/web-module/tolvane-model.js "$build/bench/web_api_bench" build/web 7
echo "== web_page_bench"
NODE_PATH="$PWD/web/node_modules" node bench/web_page_bench.cjs build/web 9
