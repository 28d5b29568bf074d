#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every published result, run quick: each of its numbers within its band
# (the command's own exit status), its paper cited; the list names each, a
# name it does not know is a mistake in the command line.
#
#   reproduce_test.sh TOLVANE_CLI
set -euo pipefail
cli=$(realpath "$1")
fail() { echo "reproduce: $*" >&2; exit 1; }

list=$("$cli" reproduce) || fail "the list failed"
names=$(awk -F'\t' 'NF > 1 && $1 != "" { print $1 }' <<<"$list")
[[ $(wc -l <<<"$names") -ge 5 ]] || fail "the list names fewer than five results: $list"
out=$("$cli" reproduce all --quick) || fail "a quick run failed: $out"
for name in $names; do
    grep -q "^$name: " <<<"$out" || fail "$name did not run"
done
! grep -q "^  FAIL" <<<"$out" || fail "a number outside its band: $out"
[[ $(grep -c "^  PASS" <<<"$out") -ge 10 ]] || fail "fewer numbers than the results hold: $out"
# The figures, as the papers draw them.
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
"$cli" reproduce jump watts-window watts-2002-fig1 harris-danforth-dodds-2013 --quick --plot "$pictures/figures" >/dev/null || fail "the figures failed"
for name in jump watts-window watts-2002-fig1 harris-danforth-dodds-2013 harris-danforth-dodds-2013-alpha; do
    [[ $(head -c 8 "$pictures/figures/$name.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "no picture for $name"
    grep -q '<svg' "$pictures/figures/$name.svg" && grep -q 'viewBox="0 0 800 500"' "$pictures/figures/$name.svg" || fail "no SVG for $name"
done
# Shared out as a Slurm array would: the shards merged are the whole run,
# its report and its figures, but for the timings.
cd "$pictures"
for k in 0 1 2; do
    "$cli" reproduce watts-2002-fig1 harris-danforth-dodds-2013 --quick --plot unused --shard "$k/3" --format json >"part-$k.json" || fail "shard $k failed"
done
[[ ! -e unused ]] || fail "a shard drew into the folder of --plot"
"$cli" merge part-*.json --plot merged >merged.txt || fail "the shards did not merge: $(cat merged.txt)"
"$cli" reproduce watts-2002-fig1 harris-danforth-dodds-2013 --quick --plot whole >whole.txt || fail "the whole run failed"
diff <(grep -v ' s$' merged.txt | sed 's|merged/|whole/|') <(grep -v ' s$' whole.txt) >/dev/null || fail "the merged report differs: $(diff merged.txt whole.txt | head)"
for name in watts-2002-fig1 harris-danforth-dodds-2013 harris-danforth-dodds-2013-alpha; do
    for kind in png svg; do
        cmp -s "merged/$name.$kind" "whole/$name.$kind" || fail "the merged figure $name.$kind differs from the whole run's"
    done
done
refused() { # WHY, then the merge's arguments: it must fail, saying WHY
    local why=$1 out
    shift
    if out=$("$cli" merge "$@" 2>&1); then fail "merged $*"; fi
    grep -qF -- "$why" <<<"$out" || fail "merge $* said: $out"
}
refused "shard 2/3 is missing" part-0.json part-1.json
"$cli" reproduce watts-2002-fig1 harris-danforth-dodds-2013 --quick --shard 2/3 --format json >other.json
refused "other.json: another run than part-0.json: its figures is false, not true" part-0.json part-1.json other.json
python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
next(row for row in d["rows"] if row["kept"])["kept"][0][1][0] = 1e308
json.dump(d, open(sys.argv[2], "w"))' part-1.json edited.json
refused "edited.json: piece 1 of watts-2002-fig1: a piece of finals that no run gives" part-0.json edited.json part-2.json
head -c 2000 part-1.json >cut.json
refused "cut.json: not a scan's JSON output" part-0.json cut.json part-2.json
"$cli" reproduce riot --shard 0/1 --format json >riot.json
"$cli" merge riot.json --plot none >/dev/null 2>riot.err && fail "merged a shard run without --plot into figures"
grep -qF "run without --plot" riot.err || fail "the shards without figures: $(cat riot.err)"
"$cli" reproduce riot --shard 0/2 >/dev/null 2>&1 && fail "a shard in text"
cd - >/dev/null
json=$("$cli" reproduce riot --format json)
python3 -c 'import json, sys; d = json.loads(sys.argv[1]); assert d["results"][0]["pass"] and d["results"][0]["checks"][1]["ours"] == 1' "$json" \
    || fail "the riot's JSON: $json"
set +e
"$cli" reproduce no-such-result >/dev/null 2>&1
status=$?
set -e
[[ $status -eq 2 ]] || fail "an unknown name gave status $status, not 2"
echo "reproduce: $(wc -l <<<"$names") results, every number within its band"
