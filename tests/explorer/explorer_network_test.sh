#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The explorer's network under a window manager: the network kind picked by
# keyboard, a ring with clicked seeds and an entry of 10 % (one neighbour of
# six is enough), nobody in until a click on the ring's top node makes it a
# seed; then the run plays and the taking-part colour spreads round the ring.
#
#   explorer_network_test.sh EXPLORER SCREEN_PROBE [SCREENSHOT_OUT]
#
# With FAIL_SHOT=PATH in the environment, a failure leaves a screenshot there.
set -euo pipefail
program=$(realpath "$1") probe=$(realpath "$2")
screenshot_out=${3:+$(realpath -m "$3")}

fail() { [[ -n ${FAIL_SHOT:-} ]] && "$probe" grab "$FAIL_SHOT"; echo "explorer network: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/x_session.sh"
x_session_start 1024x768
x_session_program "$program" 'Tolvane Explorer'

taking_part=E87814 resting=C8D4E4
key() { xdotool key "$@"; sleep 0.4; }
# Population ▸ Kind: a network; Graph: ring (the first); Seeds: clicked
# nodes (the last); Entry: constant value 10 (the kind, its slider, its box).
key alt+k Down
key alt+g Home
key alt+d End
key alt+e
key Tab Tab ctrl+a
xdotool type --delay 30 10
key Return
sleep 1.5
"$probe" grab "$work/before.png"
# Before a click only the picture's key shows the taking-part colour (one
# small dot).
key_dot=$("$probe" count "$work/before.png" 0 0 1024 768 "$taking_part")
(( key_dot < 150 )) || fail "nodes take part before any seed was clicked ($key_dot taking-part pixels)"
read -r L T R B <<<"$("$probe" box "$work/before.png" "$resting")"
[[ $L != none ]] || fail "no network drawn: no node in the resting colour"
(( R - L > 100 && B - T > 100 )) || fail "the ring is drawn ${L},${T} to ${R},${B}, too small"

# The ring's node 0 is its highest node, in the middle (the picture opens
# zoomed in on it where the whole ring would crowd its nodes): click it.
xdotool mousemove --sync $(( (L + R) / 2 )) $(( T + 3 )) click 1
# The whole ring again (0, the picture has the keyboard after the click),
# the pointer off it, to watch the colour go round.
xdotool key 0
xdotool mousemove --sync 5 5
sleep 1
"$probe" grab "$work/early.png"
sleep 3
"$probe" grab "$work/later.png"
early=$(( $("$probe" count "$work/early.png" 0 0 1024 768 "$taking_part") - key_dot ))
later=$(( $("$probe" count "$work/later.png" 0 0 1024 768 "$taking_part") - key_dot ))
(( early > 0 )) || fail "clicking the top node made no seed"
(( later > 2 * early )) || fail "the run did not spread: $early taking-part pixels after a second, $later three seconds later"
[[ -n $screenshot_out ]] && "$probe" grab "$screenshot_out"

x_session_quit explorer
echo "explorer network: picked by keyboard, a clicked seed, $early then $later taking-part pixels"
