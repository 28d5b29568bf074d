#!/usr/bin/env bash
# A window program's start (the classic window's or the explorer's) without a
# usable window: a display setting that cannot be used gives one line of its
# own naming the setting and status 1, never Qt's abort; --help and --version
# need no display; anything else on the command line is a one-line mistake
# with status 2.
set -uo pipefail
program=$(realpath "$1")
program_name=$(basename "$program")
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # NAME EXPECTED-SETTING env-assignments...
    local name=$1 setting=$2
    shift 2
    local err status
    err=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 60 "$program" 2>&1 >/dev/null)
    status=$?
    local lines
    lines=$(printf '%s\n' "$err" | wc -l)
    if [[ $status -ne 1 || $lines -ne 1 || $err != "$program_name: cannot open the window on the display given by $setting;"* ]]; then
        echo "FAIL $name: status $status, stderr: $err"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check "an X display nobody serves" "DISPLAY=:99" DISPLAY=:99
check "an unknown platform" "QT_QPA_PLATFORM=bogus" QT_QPA_PLATFORM=bogus DISPLAY=:99
check "a Wayland display that is not there" "WAYLAND_DISPLAY=x" WAYLAND_DISPLAY=x
run() {  # NAME EXPECTED-STATUS EXPECTED-START-OF-OUTPUT ARGUMENTS...
    local name=$1 expected=$2 start=$3
    shift 3
    local out status
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$program" "$@" 2>&1)
    status=$?
    if [[ $status -ne $expected || $out != "$start"* ]]; then
        echo "FAIL $name: status $status, output: $out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

run "--help without a display" 0 "Usage: $program_name [--help | --version]" --help
run "--version without a display" 0 "$program_name 1." --version
run "any other argument" 2 "$program_name: the window takes no arguments but --help or --version" --bogus
run "no display at all" 1 "$program_name: no display to open the window on"
exit $((failures > 0))
