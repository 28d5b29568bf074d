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
