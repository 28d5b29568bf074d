#!/usr/bin/env bash
# Runs an unsanitised companion under valgrind's memcheck on the bundled
# examples, for every subcommand that reads a file, and on a missing file.
# Any memcheck error fails the test.
#
#   valgrind_cli_test.sh TOLVANE_CLI EXAMPLES_FOLDER
set -euo pipefail
cli=$(realpath "$1") examples=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

memcheck() {
    local expected=$1
    shift
    local status=0
    valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
        "$cli" "$@" >/dev/null 2>"$work/valgrind.log" || status=$?
    if (( status != expected )); then
        echo "valgrind: tolvane-cli $* exited with $status, not $expected" >&2
        cat "$work/valgrind.log" >&2
        exit 1
    fi
}

for data_set in 0 1; do
    memcheck 0 curve --file "$examples/tolvane.txt" --data-set "$data_set"
    memcheck 0 sim --file "$examples/tolvane.txt" --data-set "$data_set" --seed 42 --format csv
    memcheck 0 equilibria --file "$examples/tolvane.txt" --data-set "$data_set" --format json
    memcheck 0 sweep --file "$examples/tolvane.txt" --data-set "$data_set"
done
memcheck 0 equilibria --file "$examples/cascade/stops/tolvane.txt"
memcheck 0 sim --file "$examples/tolvane.txt" --seed 1 --runs 3 --until-settled --format json
memcheck 0 check --file "$examples/tolvane.txt" --format json
memcheck 0 scan --members 100 --entry0 normal:25,S --vary S=10:14:0.5 --threads 2
memcheck 0 scan --members 50 --entry0 normal:25,S --vary S=10:14:1 --crowd random --repeats 20 --seed 1 --format json
memcheck 0 scan --members 100 --entry0 normal:25,S --vary S=0:40:0.02 --threads 2 --plot scan.png
printf -- '-1 0 5 0\n%.0s' $(seq 30) >"$work/negative.txt"
memcheck 1 check --file "$work/negative.txt"
memcheck 0 render --file "$examples/tolvane.txt" --seed 1 --out picture.png
memcheck 0 generate --members 100 --seed 3 --out generated.txt
memcheck 1 generate --members 100 --seed 3 --out generated.txt
memcheck 1 curve --file "$work/missing.txt"
memcheck 2 sim --seed not-a-number
echo "valgrind: no memcheck errors in the companion"
