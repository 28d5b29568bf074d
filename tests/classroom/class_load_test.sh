#!/usr/bin/env bash
# 300 simulated students over loopback: see ClassLoad.cpp for what is checked.
set -euo pipefail
cli=$1 load=$2
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/class_support.sh"

start_class load --size 300 --ask-exit --start 3.5 --out "$work/class.txt"
"$load" "$student" "$projector" --students 300 --exit --close --start 3.5 \
    --data "$work/class.txt" --companion "$cli" --report "$work/report.json"
grep -q '"fates_checked": 300' "$work/report.json" || { cat "$work/report.json"; exit 1; }
stop_class
# The journal holds every join and every answer once, and the close.
[[ $(grep -c '"join"' "$work/class.journal") -eq 300 ]]
[[ $(grep -c '"answer"' "$work/class.journal") -eq 600 ]]
[[ $(grep -c '"close"' "$work/class.journal") -eq 1 ]]
echo "load: $(cat "$work/report.json" | tr -d '\n ')"

# A class behind one address (a guest network, a hotspot, a router that
# translates addresses): every phone joins, answers, holds its fate stream
# and hears its fate.
start_class nat --size 40 --out "$work/nat.txt"
"$load" "$student" "$projector" --students 40 --addresses 1 --close \
    --data "$work/nat.txt" --companion "$cli" --report "$work/nat.json"
grep -q '"fates_checked": 40' "$work/nat.json" || { cat "$work/nat.json"; exit 1; }
stop_class
echo "one address: $(cat "$work/nat.json" | tr -d '\n ')"
