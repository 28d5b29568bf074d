# SPDX-License-Identifier: MIT
# Sourced by the real-window tests: a scratch folder, an X server (Xvfb) of
# the given size on a free display, a window manager (openbox) that frames
# windows after they are shown, and cleanup of all of it, and of the
# program under test, when the test ends. Needs fail() and `work` unset.
#
#   x_session_start WIDTHxHEIGHT
#   x_session_program PROGRAM TITLE   starts it in $work (HOME there too) and
#                                     sets `window` to its window's id
#   x_session_quit NAME               Ctrl+Q, and the program must end with 0
work=$(mktemp -d)
xvfb_pid= program_pid= wm_pid=
x_session_cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap x_session_cleanup EXIT

x_session_start() {
    # Xvfb picks a free display number itself and writes it to fd 3. Under a
    # loaded machine, with other tests starting servers of their own, the
    # server can be slow to answer or lose a race for a display: wait until it
    # answers, and start it again (and openbox) if it or the window manager
    # went away.
    local attempt
    for attempt in 1 2 3; do
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
        [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        export DISPLAY=:$(head -n1 "$work/display")
        export QT_QPA_PLATFORM=xcb
        for _ in $(seq 100); do
            xprop -root >/dev/null 2>&1 && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        if xprop -root >/dev/null 2>&1; then
            openbox --sm-disable >"$work/openbox.log" 2>&1 &
            wm_pid=$!
            for _ in $(seq 150); do
                xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
                kill -0 "$wm_pid" 2>/dev/null || break
                sleep 0.1
            done
            kill "$wm_pid" 2>/dev/null || true
            wm_pid=
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    done
    fail "no X server with openbox after $attempt tries: Xvfb: $(cat "$work/xvfb.log"); openbox: $(cat "$work/openbox.log" 2>/dev/null)"
}

x_session_program() {
    export HOME=$work/home LANG=C.UTF-8 LC_ALL=C.UTF-8
    mkdir -p "$HOME"
    (cd "$work" && exec "$1") >"$work/program.log" 2>&1 &
    program_pid=$!
    window=
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n1 || true)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "no window named $2 appeared: $(cat "$work/program.log")"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 1.5
}

x_session_quit() {
    xdotool key ctrl+q
    for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "Ctrl+Q did not end the $1"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=
    (( status == 0 )) || fail "the $1 exited with status $status: $(cat "$work/program.log")"
}
