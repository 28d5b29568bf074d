#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The explorer on an 800 × 600 screen (a common projector mode) under a
# window manager, used by the keyboard only: the window fits the screen, a
# lesson opens from the Lessons menu, and typing 12.21 and then 12.22 into
# the spread box changes the summary line and the strip's marker (the crowd
# stops at 6 at the one and everyone joins at the other).
#
#   explorer_lessons_test.sh EXPLORER SCREEN_PROBE [SCREENSHOT_OUT]
#
# With FAIL_SHOT=PATH in the environment, a failure leaves a screenshot there.
set -euo pipefail
program=$(realpath "$1") probe=$(realpath "$2")
screenshot_out=${3:+$(realpath -m "$3")}

fail() { [[ -n ${FAIL_SHOT:-} ]] && "$probe" grab "$FAIL_SHOT"; echo "explorer lessons: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/x_session.sh"
x_session_start 800x600
x_session_program "$program" 'Tolvane Explorer'

# The whole window on the screen: the window's own grey ends inside the
# screen on the right and at the bottom (a window larger than the screen is
# cut at its edges).
"$probe" grab "$work/first.png"
read -r L T R B <<<"$("$probe" box "$work/first.png" EFEFEF)"
eval "$(xdotool getwindowgeometry --shell "$window")"
(( WIDTH <= 800 && HEIGHT <= 600 && R < 799 && B < 599 )) || fail "the window (${WIDTH}x${HEIGHT}, drawn to $R,$B) does not fit an 800x600 screen"

# Regions of the window: the status bar with the summary line, and the
# lower right quarter with the strip.
status_region() { echo "$L $(( B - 22 )) $(( R - L )) 22"; }
strip_region() { echo "$(( L + (R - L) * 3 / 4 - 60 )) $(( (T + B) / 2 )) $(( (R - L) / 4 + 60 )) $(( (B - T) / 2 - 24 ))"; }
grab_region() { "$probe" grab "$1" $2; }

# The first start shows the first lesson with its run: the red curve is
# there and the green cobweb grows.
[[ $("$probe" box "$work/first.png" C81E1E) != none ]] || fail "no reaction curve at the first start"
(( $("$probe" count "$work/first.png" 0 0 800 600 148228) > 0 )) || fail "no run playing at the first start"

# Lessons ▸ 2, by keyboard: the spread lesson changes the curve.
xdotool key alt+l
sleep 0.5
xdotool key 2
sleep 1
"$probe" grab "$work/lesson.png"
(( $("$probe" differ "$work/first.png" "$work/lesson.png") > 1000 )) || fail "opening the spread lesson from the menu changed nothing"

# The spread box: Alt+E focuses the entry's kind, then mean slider, mean
# box, spread slider, spread box.
type_spread() {
    xdotool key alt+e
    for _ in 1 2 3 4; do xdotool key Tab; sleep 0.1; done
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    xdotool key Return
    sleep 1
}
type_spread 12.21
grab_region "$work/status-a.png" "$(status_region)"
grab_region "$work/strip-a.png" "$(strip_region)"
type_spread 12.22
grab_region "$work/status-b.png" "$(status_region)"
grab_region "$work/strip-b.png" "$(strip_region)"
(( $("$probe" differ "$work/status-a.png" "$work/status-b.png") > 20 )) || fail "the summary line is the same at spreads 12.21 and 12.22"
(( $("$probe" differ "$work/strip-a.png" "$work/strip-b.png") > 5 )) || fail "the strip's marker is the same at spreads 12.21 and 12.22"
# Back to 12.21: the summary is that of 12.21 again, so both values were
# kept exactly as typed.
type_spread 12.21
grab_region "$work/status-c.png" "$(status_region)"
(( $("$probe" differ "$work/status-a.png" "$work/status-c.png") == 0 )) || fail "the summary at 12.21 differs after going to 12.22 and back"
[[ -n $screenshot_out ]] && "$probe" grab "$screenshot_out"

# Presentation mode on this projector: the whole screen, and after Escape
# the window as it was, within the screen.
xdotool key F11
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window")"
(( WIDTH == 800 && HEIGHT == 600 )) || fail "presentation mode fills ${WIDTH}x${HEIGHT} of an 800x600 screen"
xdotool key Escape
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window")"
(( WIDTH <= 800 && HEIGHT <= 600 )) || fail "after presentation mode the window is ${WIDTH}x${HEIGHT} on an 800x600 screen"

x_session_quit explorer
echo "explorer lessons: fits 800x600, a lesson opened by keyboard, 12.21 and 12.22 told apart in the summary and the strip, presentation mode fills the screen and gives the window back"
