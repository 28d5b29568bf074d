#!/usr/bin/env bash
# The window program with a display setting that cannot be used: one line of
# its own naming the setting, status 1, never Qt's abort.
set -uo pipefail
program=$(realpath "$1")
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
    if [[ $status -ne 1 || $lines -ne 1 || $err != "tolvane: cannot open the window on the display given by $setting;"* ]]; then
        echo "FAIL $name: status $status, stderr: $err"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check "an X display nobody serves" "DISPLAY=:99" DISPLAY=:99
check "an unknown platform" "QT_QPA_PLATFORM=bogus" QT_QPA_PLATFORM=bogus DISPLAY=:99
check "a Wayland display that is not there" "WAYLAND_DISPLAY=x" WAYLAND_DISPLAY=x
exit $((failures > 0))
