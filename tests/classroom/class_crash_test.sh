#!/usr/bin/env bash
# The class is killed (SIGKILL) while 100 students answer, and continued from
# its journal on the same port: every answer a phone was told was taken is
# there, and the students go on with their tokens.
set -euo pipefail
cli=$1 load=$2
work=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/class_support.sh"

start_class first --size 100 --out "$work/class.txt"
"$load" "$student" "$projector" --students 100 --rounds 6 --addresses 20 --verify-me --deadline 90 \
    --report "$work/report.json" &
students=$!
sleep 1.5
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
sleep 0.5
start_class second --resume "$work/class.journal"   # on the port it had
wait "$students"   # fails when an acknowledged answer was lost
# The continued class keeps its address, and closes with every student in it.
[[ $(head -n 1 "$work/second.out") == $(head -n 1 "$work/first.out") ]]
curl -sf -X POST -H "Content-Type: application/json" -d "{}" "${projector}close" >/dev/null
stop_class
[[ $(wc -l <"$work/class.txt") -eq 100 ]]
echo "crash: $(tr -d '\n ' <"$work/report.json")"
