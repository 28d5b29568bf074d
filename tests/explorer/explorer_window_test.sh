#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The explorer in a real X server under a window manager, driven by the
# keyboard and the mouse as a teacher would: a slider moved with the arrow
# keys changes the curve, a click in the curve chart starts a cobweb, Space
# pauses and resumes it, typing /proc into the file dialog keeps the window
# responsive, an example opened through the file dialog replaces the curve,
# saving onto a pipe is refused and keeps the pipe, and a population saved
# through the dialog reads back with the companion as the same curve.
#
#   explorer_window_test.sh EXPLORER SCREEN_PROBE TOLVANE_CLI EXAMPLES [SCREENSHOT_OUT]
#
# With FAIL_SHOT=PATH in the environment, a failure leaves a screenshot there.
set -euo pipefail
program=$(realpath "$1") probe=$(realpath "$2") cli=$(realpath "$3") examples=$(realpath "$4")
screenshot_out=${5:+$(realpath -m "$5")}

fail() { [[ -n ${FAIL_SHOT:-} ]] && "$probe" grab "$FAIL_SHOT"; echo "explorer window: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/x_session.sh"
x_session_start 1400x900
x_session_program "$program" 'Tolvane Explorer'

# How many visible windows have a name matching NAME.
count_windows() { (xdotool search --onlyvisible --name "$1" 2>/dev/null || true) | wc -l; }
# Waits up to ten seconds until COUNT visible windows have a name matching NAME.
wait_for_windows() {
    for _ in $(seq 100); do
        (( $(count_windows "$1") >= $2 )) && return 0
        sleep 0.1
    done
    return 1
}

shot=$work/shot.png
grab() { "$probe" grab "$shot"; }
count() { "$probe" count "$shot" 0 0 1400 900 "$1"; }
# The bounding box of the red curve: "left top right bottom".
curve_box() { "$probe" box "$shot" C81E1E; }

grab
cp "$shot" "$work/start.png"
before=$(curve_box)
[[ -n $before && $before != none ]] || fail "no red curve on the screen: $(cat "$work/program.log")"
read -r left top right bottom <<<"$before"

# Alt+M focuses the members slider; the arrow keys move it, and the curve
# follows at once.
xdotool key alt+m
for _ in 1 2 3 4 5 6 7 8; do xdotool key Right; sleep 0.05; done
sleep 0.5
grab
(( $("$probe" differ "$work/start.png" "$shot") > 100 )) || fail "moving the members slider changed nothing on the screen"

# A click in the middle of the curve chart starts a run there; it plays.
click_x=$(( left + (right - left) * 30 / 100 ))
click_y=$(( (top + bottom) / 2 ))
xdotool mousemove "$click_x" "$click_y" click 1
sleep 0.3
xdotool key space      # pause at once
sleep 0.3
grab
(( $(count 148228) > 0 )) || fail "no green cobweb after a click in the curve chart"
# The time series (blue) grows a step at a time while the run plays.
paused=$(count 1E3CC8)
sleep 1
grab
[[ $(count 1E3CC8) -eq $paused ]] || fail "the run went on while paused"
xdotool key space      # play again
sleep 2
grab
playing=$(count 1E3CC8)
(( playing > paused + 20 )) || fail "the run did not go on when played ($paused, then $playing blue pixels)"
[[ -n $screenshot_out ]] && "$probe" grab "$screenshot_out"

# Typing /proc into the open dialog lists the kernel's files without
# reading them (as root, /proc/kmsg blocks a reader for good); Escape closes
# the dialog and the window goes on, as the next step shows.
open_title='^Open a data file or a graph$'
xdotool key ctrl+o
wait_for_windows "$open_title" 1 || fail "no open dialog"
sleep 0.5
xdotool type --delay 20 "/proc/"
sleep 2
# Escape closes the completer's list, if it shows, and then the dialog.
for _ in 1 2 3 4; do
    (( $(count_windows "$open_title") > 0 )) || break
    xdotool key Escape
    sleep 0.5
done
(( $(count_windows "$open_title") == 0 )) || fail "the open dialog does not close after /proc was typed"

# Open the cascade that stops through the file dialog.
xdotool key ctrl+o
wait_for_windows "$open_title" 1 || fail "the window did not answer Ctrl+O after /proc was typed"
sleep 0.5
xdotool type --delay 20 "$examples/cascade/stops/tolvane.txt"
xdotool key Return
sleep 1
grab
opened=$(curve_box)
[[ $opened != none ]] || fail "no curve after opening the example"
[[ $opened != "$before" ]] || fail "the curve did not change when the example was opened"

# Saving onto a pipe through the dialog: the dialog asks before it replaces
# a name that exists, the explorer refuses in its own words, and the pipe
# stays a pipe (it was once replaced by a regular file).
mkfifo "$work/pipe.txt"
save_title='^Save the population as a data file$'
xdotool key ctrl+s
wait_for_windows "$save_title" 1 || fail "no save dialog"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$work/pipe.txt"
xdotool key Return
# The dialog's question has the dialog's title.
wait_for_windows "$save_title" 2 || fail "no question before replacing the pipe"
sleep 0.3
xdotool key alt+y      # "already exists. Do you want to replace it?"
wait_for_windows '^Tolvane Explorer$' 2 || fail "no message box after saving onto a pipe"
[[ -p $work/pipe.txt ]] || fail "the pipe was replaced"
xdotool key Return     # OK
sleep 0.5

# Save it through the dialog and read it back with the companion.
xdotool key ctrl+s
sleep 1
xdotool key ctrl+a
xdotool type --delay 20 "$work/saved.txt"
xdotool key Return
for _ in $(seq 50); do [[ -s $work/saved.txt ]] && break; sleep 0.1; done
[[ -s $work/saved.txt ]] || fail "nothing was saved"
for set in 0 1; do
    [[ $("$cli" curve --file "$work/saved.txt" --data-set $set) == $("$cli" curve --file "$examples/cascade/stops/tolvane.txt" --data-set $set) ]] \
        || fail "the saved data set $set reads back as another curve"
done

x_session_quit explorer
echo "explorer window: slider, click-to-run, play and pause, /proc in the dialog, open, a refused pipe and save through the dialogs all seen"
