#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every published result, run quick: each of its numbers within its band
# (the command's own exit status), its paper cited; the list names each, a
# name it does not know is a mistake in the command line.
#
#   reproduce_test.sh TOLVANE_CLI
set -euo pipefail
cli=$1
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
for name in jump watts-window watts-2002-fig1 harris-danforth-dodds-2013; do
    [[ $(head -c 8 "$pictures/figures/$name.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "no picture for $name"
done
json=$("$cli" reproduce riot --format json)
python3 -c 'import json, sys; d = json.loads(sys.argv[1]); assert d["results"][0]["pass"] and d["results"][0]["checks"][1]["ours"] == 1' "$json" \
    || fail "the riot's JSON: $json"
set +e
"$cli" reproduce no-such-result >/dev/null 2>&1
status=$?
set -e
[[ $status -eq 2 ]] || fail "an unknown name gave status $status, not 2"
echo "reproduce: $(wc -l <<<"$names") results, every number within its band"
