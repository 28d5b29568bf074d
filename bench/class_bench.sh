#!/usr/bin/env bash
# A class under load, its server on one core (taskset -c 0) and the students
# on the other: 300 simulated students join and each answers and changes the
# answer (600 answers), over loopback. Reported for each run: answers a
# second and the 99th percentile of an answer's round trip (connection,
# request, journal, reply), against the baseline of the same run: the same
# students sending the same requests to an address the class does not have,
# which costs HTTP alone. Goals: at least 1,000 answers a second, p99 at most
# 50 ms.
#   bench/class_bench.sh TOLVANE_CLI CLASS_LOAD [RUNS]
set -euo pipefail
cli=$1 load=$2 runs=${3:-5}
work=$(mktemp -d)
pid=
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
pin_server=() pin_load=()
if command -v taskset >/dev/null && [[ $(nproc) -ge 2 ]]; then
    pin_server=(taskset -c 0) pin_load=(taskset -c 1)
fi

one() {  # one class, one load; prints the report
    local name=$1
    shift
    "${pin_server[@]}" "$cli" class --address 127.0.0.1 --size 300 --out "$work/$name.txt" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    for _ in $(seq 200); do
        [[ -s $work/$name.out ]] && grep -q '/t/' "$work/$name.err" && break
        sleep 0.05
    done
    "${pin_load[@]}" "$load" "$(head -n 1 "$work/$name.out")" "$(grep -o 'http://[^ ]*/t/[^ ]*' "$work/$name.err")" \
        --students 300 "$@" --report "$work/$name.json" >/dev/null
    kill -TERM "$pid"
    wait "$pid" || true
    pid=
    cat "$work/$name.json"
}

printf '%-4s %14s %9s %16s %9s %8s\n' run "answers/s" "p99 ms" "baseline req/s" "p99 ms" ratio
for run in $(seq "$runs"); do
    answers=$(one "a$run")
    baseline=$(one "b$run" --baseline)
    python3 - "$run" "$answers" "$baseline" <<'PY'
import json, sys
run, a, b = sys.argv[1], json.loads(sys.argv[2]), json.loads(sys.argv[3])
print(f"{run:<4} {a['answers_per_second']:14.0f} {a['p99_ms']:9.1f} {b['answers_per_second']:16.0f} {b['p99_ms']:9.1f} {a['answers_per_second'] / b['answers_per_second']:8.2f}")
PY
done
