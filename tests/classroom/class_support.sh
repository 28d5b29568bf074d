# Starting and stopping the companion's class in the tests, on loopback.
# Sourced; needs $work (a scratch folder) and $cli.

# start_class NAME ARGS…: starts the class in $work, waits for its addresses,
# and sets $pid, $student and $projector.
start_class() {
    local name=$1
    shift
    "$cli" class --address 127.0.0.1 "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    for _ in $(seq 200); do
        student=$(head -n 1 "$work/$name.out" 2>/dev/null || true)
        projector=$(grep -o 'https\?://[^ ]*/t/[^ ]*' "$work/$name.err" 2>/dev/null || true)
        [[ -n $student && -n $projector ]] && return 0
        kill -0 "$pid" 2>/dev/null || { cat "$work/$name.err" >&2; echo "the class did not start" >&2; return 1; }
        sleep 0.05
    done
    echo "the class printed no address" >&2
    return 1
}

# stop_class: SIGTERM, and the class's exit status must be 0.
stop_class() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || { echo "the class ended with status $status" >&2; return 1; }
}
