#!/usr/bin/env bash
# Starts the program in a real X server with a window manager (openbox) on the
# bundled example, finds its window "Form1", checks that its frame has the
# window's outer size, checks the empty chart frames, clicks Curve and Sim and
# checks the red curve, the green cobweb and the blue time series, then ends
# the program with End.
#
#   real_window_test.sh PROGRAM SCREEN_PROBE EXAMPLES_FOLDER [SCREENSHOT_OUT]
set -euo pipefail
program=$(realpath "$1") probe=$(realpath "$2") examples=$(realpath "$3")
screenshot_out=${4:+$(realpath -m "$4")}

fail() { echo "real window: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/x_session.sh"
x_session_start 1024x768

cp "$examples/tolvane.txt" "$work/"
(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!

window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "no window named Form1 appeared; program said: $(cat "$work/program.log")"

# The frame, once the window manager has drawn it, has the window's outer
# size, 585 × 586, at its place, (253, 72).
frame_size=
for _ in $(seq 50); do
    frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
    frame_size=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}')
    [[ $frame_size == "253,72 585x586" ]] && break
    sleep 0.1
done
[[ $frame_size == "253,72 585x586" ]] || fail "the framed window is $frame_size, not 585x586 at 253,72 (frame extents: $(xprop -id "$window" _NET_FRAME_EXTENTS))"
# The client area's place on the screen; xdotool would give the frame's.
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "X=" $4} /Absolute upper-left Y/ {print "Y=" $4} /Width:/ {print "WIDTH=" $2} /Height:/ {print "HEIGHT=" $2}')"

shot=$work/shot.png
grab() { "$probe" grab "$shot"; }
pixel() { "$probe" pixel "$shot" $((X + $1)) $((Y + $2)); }
count() { "$probe" count "$shot" $((X + $1)) $((Y + $2)) "$3" "$4" "$5"; }
# Waits until at least one pixel of colour $5 shows in the client rectangle $1 $2 $3 $4.
wait_for_colour() {
    for _ in $(seq 50); do
        grab
        (( $(count "$@") > 0 )) && return 0
        sleep 0.1
    done
    fail "no $5 pixels in ($1, $2, $3, $4) after ${6:-the click}"
}
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }

# Lower chart (PaintBox1 at 24, 285), upper chart (PaintBox2 at 24, 21).
wait_for_colour 24 285 250 250 000080 "start-up"   # the navy diagonal
[[ $(pixel $((24 + 25)) $((285 + 100))) == 000000 ]] || fail "no vertical axis in the lower chart"
[[ $(pixel $((24 + 100)) $((285 + 225))) == 000000 ]] || fail "no horizontal axis in the lower chart"
[[ $(pixel $((24 + 25)) $((21 + 100))) == 000000 ]] || fail "no vertical axis in the upper chart"
(( $(count 24 285 250 250 FF0000) == 0 )) || fail "red in the lower chart before Curve"

click $((430 + 38)) $((166 + 12))           # Curve
wait_for_colour 24 285 250 250 FF0000 "Curve"
click $((430 + 38)) $((198 + 12))           # Sim
wait_for_colour 24 285 250 250 008000 "Sim"
wait_for_colour 24 21 250 250 0000FF "Sim"

if [[ -n $screenshot_out ]]; then
    "$probe" grab "$screenshot_out" "$X" "$Y" "$WIDTH" "$HEIGHT"
fi

click $((430 + 38)) $((238 + 12))           # End
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "End did not end the program"
status=0
wait "$program_pid" || status=$?
program_pid=
(( status == 0 )) || fail "the program exited with status $status: $(cat "$work/program.log")"
echo "real window: outer size under a window manager, frames, curve, cobweb and time series seen; End ended the program"
