#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test: unit and widget tests, the
# program in a real X server, the install layout, the companion under
# valgrind and the Debian package under lintian (both from an optimised,
# unsanitised build), and a one-minute run of the reader's fuzzer (built
# with clang).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --check
jobs=$(nproc)

# The page: the model compiled to WebAssembly, and what the browser loads.
scripts/build-web.sh build/web

# The optimised tree builds the benchmarks too, so that none falls behind
# the code it measures (scripts/bench.sh runs them).
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCHMARKS=ON -DTOLVANE_WERROR=ON \
    -DTOLVANE_WEB_FOLDER="$PWD/build/web" >/dev/null
cmake --build build/plain -j "$jobs"

cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$jobs"

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON -DTOLVANE_WERROR=ON \
    -DTOLVANE_PLAIN_CLI="$PWD/build/plain/cli/tolvane-cli" \
    -DTOLVANE_PACKAGE_BUILD="$PWD/build/plain" -DTOLVANE_PYTHON_PACKAGE="$PWD/build/plain/python" \
    -DTOLVANE_READER_FUZZER="$PWD/build/fuzz/reader_fuzzer" \
    -DTOLVANE_WEB_FOLDER="$PWD/build/web" -DTOLVANE_WEB_MODULE="$PWD/build/web-module/tolvane-model.js" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs"
