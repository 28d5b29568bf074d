#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The companion under the limits a shared machine sets: a scan whose threads
# the system will not give (an address-space limit leaves no room for their
# stacks) runs on fewer and prints the same rows, where it once aborted with
# status 134. Needs an unsanitised build: the sanitizers reserve more
# address space than any such limit allows.
#
#   limits_test.sh TOLVANE_CLI
set -euo pipefail
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "limits: $*" >&2; exit 1; }

scan=(scan --entry0 normal:25,S --vary S=0:40:0.1 --threads 8)
"$cli" "${scan[@]}" >"$work/free.txt"
for limit in 30000 60000; do
    status=0
    (ulimit -v "$limit"; exec "$cli" "${scan[@]}") >"$work/limited.txt" 2>"$work/err.txt" || status=$?
    (( status == 0 )) || fail "under ulimit -v $limit the scan ended with status $status: $(cat "$work/err.txt")"
    cmp -s "$work/free.txt" "$work/limited.txt" || fail "under ulimit -v $limit the scan printed other rows"
done
echo "limits: a scan without its threads prints the same rows"

# Memory estimates against the peaks they stand for: every family and every
# graph file format, each estimate (what --verbose tells, and what the check
# before building uses) within 1.5 times the peak measured above the
# program's own baseline.
peak_kb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }
estimate_mb() { "$@" --verbose 2>&1 >/dev/null | sed -n 's/.*: about \([0-9]*\) MB at the peak$/\1/p'; }
check_estimate() {  # LABEL BASELINE_KB COMMAND…
    local label=$1 baseline=$2; shift 2
    local peak estimate
    peak=$(peak_kb "$@")
    estimate=$(estimate_mb "$@")
    [[ -n $estimate ]] || fail "$label: no estimate from --verbose"
    local used=$(( (peak - baseline) / 1024 ))
    (( used > 20 )) || fail "$label: a peak of $used MB is too small to compare"
    (( 2 * estimate <= 3 * used && 2 * used <= 3 * estimate )) ||
        fail "$label: estimated $estimate MB, measured $used MB above the baseline"
    echo "limits: $label: estimated $estimate MB, measured $used MB"
}
run=(--entry const:100 --threads 1 --steps 1)
base=$(peak_kb "$cli" cascade --graph er:10,2 "${run[@]}")
for family in er:2000000,4 ring:2000000,2 ws:2000000,2,0.5 regular:1000000,8 ba:1000000,3 config:1000000,poisson:6 config:1000000,powerlaw:2.2,1,1000; do
    check_estimate "$family" "$base" "$cli" cascade --graph "$family" "${run[@]}"
done
# Two shapes of file: a few edges a node, and a few nodes an edge.
make_files() {  # NODES EDGES PREFIX
    awk -v n="$1" -v m="$2" -v p="$3" 'BEGIN {
        srand(7)
        gml = p ".gml"; graphml = p ".graphml"; pajek = p ".net"; edges = p ".edges"
        print "graph [\n  directed 0" > gml
        print "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n<graph edgedefault=\"undirected\">" > graphml
        print "*Vertices " n > pajek
        for (i = 0; i < n; i++) {
            printf "  node [\n    id %d\n    label \"n%d\"\n  ]\n", i, i > gml
            printf "<node id=\"n%d\"/>\n", i > graphml
            printf "%d \"n%d\"\n", i + 1, i > pajek
        }
        print "*Edges" > pajek
        for (e = 0; e < m; e++) {
            a = int(rand() * n); b = int(rand() * n)
            printf "  edge [\n    source %d\n    target %d\n  ]\n", a, b > gml
            printf "<edge source=\"n%d\" target=\"n%d\"/>\n", a, b > graphml
            printf "%d %d\n", a + 1, b + 1 > pajek
            printf "person%d person%d\n", a, b > edges
        }
        print "]" > gml
        print "</graph>\n</graphml>" > graphml
    }'
}
make_files 200000 400000 "$work/edgy"
make_files 600000 60000 "$work/nodey"
printf 'graph [\n node [ id 0 ]\n node [ id 1 ]\n edge [ source 0 target 1 ]\n]\n' >"$work/tiny.gml"
igraph_base=$(peak_kb "$cli" cascade --graph-file "$work/tiny.gml" "${run[@]}")
for file in "$work"/edgy.{gml,graphml} "$work"/nodey.{gml,graphml}; do
    check_estimate "${file##*/}" "$igraph_base" "$cli" cascade --graph-file "$file" "${run[@]}"
done
# Pajek files are read by the program itself, as edge lists are, in far
# less memory than igraph's reader took: a larger one to measure.
awk 'BEGIN { srand(5); n = 1000000; print "*Vertices " n; for (i = 1; i <= n; i++) printf "%d \"n%d\"\n", i, i
    print "*Edges"; for (e = 0; e < 3000000; e++) printf "%d %d\n", int(rand() * n) + 1, int(rand() * n) + 1 }' >"$work/big.net"
for file in "$work"/big.net "$work"/nodey.net; do
    check_estimate "${file##*/}" "$base" "$cli" cascade --graph-file "$file" "${run[@]}"
done
awk 'BEGIN { srand(3); for (e = 0; e < 3000000; e++) printf "%d %d\n", int(rand() * 1000000), int(rand() * 1000000) }' >"$work/numbers.edges"
for file in "$work"/edgy.edges "$work"/numbers.edges; do
    check_estimate "${file##*/}" "$base" "$cli" cascade --graph-file "$file" "${run[@]}"
done

# Under an address-space limit: a file too large for it is refused with
# the memory it needs (not called unreadable after running out), a device
# behind a link is refused at once, and the theory of degrees in the tens of
# thousands fits in a few megabytes.
limited() { (ulimit -v 300000; exec "$@"); }
status=0
limited "$cli" cascade --graph-file "$work/nodey.gml" --entry const:18 >/dev/null 2>"$work/err.txt" || status=$?
(( status == 1 )) && grep -q 'needs about [0-9]* MB, more than the' "$work/err.txt" ||
    fail "a GML file too large for the limit: status $status, $(cat "$work/err.txt")"
ln -s /dev/zero "$work/zero.edges"
status=0
limited "$cli" cascade --graph-file "$work/zero.edges" --entry const:18 >/dev/null 2>"$work/err.txt" || status=$?
(( status == 1 )) && grep -q 'is not a regular file' "$work/err.txt" || fail "a link to /dev/zero: status $status, $(cat "$work/err.txt")"
for degrees in "regular:100000 --seeds random:0.5" "powerlaw:2.5,1,100000" "regular:20000"; do
    # shellcheck disable=SC2086
    (ulimit -v 60000; exec "$cli" theory --entry const:18 --degrees $degrees) >/dev/null 2>"$work/err.txt" ||
        fail "theory --degrees $degrees under 60 MB: $(cat "$work/err.txt")"
done
echo "limits: graph files and the theory keep within their limits"

# A scan over graphs whose threads the system will not give (a user with
# one process allowed) runs on the caller's thread and prints the same rows.
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
    graph_scan=(scan --graph er:2000,Z --entry0 const:18 --vary Z=1:3:1 --repeats 8 --threads 4 --seed 1)
    "$cli" "${graph_scan[@]}" >"$work/free.txt"
    cp "$cli" "$work/cli" && chmod 755 "$work" "$work/cli"
    setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --nproc=1 "$work/cli" "${graph_scan[@]}" >"$work/limited.txt" 2>"$work/err.txt" ||
        fail "a graph scan with one process allowed: $(cat "$work/err.txt")"
    cmp -s "$work/free.txt" "$work/limited.txt" || fail "a graph scan with one process allowed printed other rows"
    echo "limits: a graph scan without its threads prints the same rows"
else
    echo "limits: skipped the one-process scan (needs root to run as another user)"
fi

# A few bytes declaring 10^8 Pajek vertices: refused at once, before a name
# is made, with the same need whatever the limit (it took 3 GB and 10 s to
# say so, and named a need that grew with the limit).
printf '*Vertices 100000000\n*Edges\n1 2\n' >"$work/big.net"
needs=()
for limit in 4000000 5000000; do
    (ulimit -v "$limit"; /usr/bin/time -o "$work/peak.txt" -f '%M' "$cli" cascade --graph-file "$work/big.net" --entry const:18 2>"$work/err.txt" >/dev/null) || true
    peak=$(tail -n 1 "$work/peak.txt")
    [[ $peak =~ ^[0-9]+$ ]] || fail "no peak measured for the Pajek file of 10^8 vertices"
    grep -q 'needs about [0-9]* MB' "$work/err.txt" || fail "a Pajek file of 10^8 vertices under ulimit -v $limit: $(cat "$work/err.txt")"
    needs+=("$(sed -n 's/.*needs about \([0-9]*\) MB.*/\1/p' "$work/err.txt")")
    (( peak < 100000 )) || fail "a Pajek file of 10^8 vertices took $peak kB before it was refused"
done
[[ ${needs[0]} == "${needs[1]}" ]] || fail "the need of 10^8 Pajek vertices depends on the limit: ${needs[*]} MB"
echo "limits: 10^8 declared Pajek vertices refused at once, needing ${needs[0]} MB under either limit"
