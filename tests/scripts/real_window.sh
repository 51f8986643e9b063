#!/usr/bin/env bash
# The real program in a real window: started by its binary under Xvfb on a fresh device, its
# first-start box answered, a drag with the mouse given as real X input events, and a screenshot
# that must show the stroke in the pen colour on the canvas colour. The program signals each time
# it has handled input and shown the screen (--notify-idle), and the script waits on that signal
# instead of sleeping.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

start_x_session 800x800
start_program "$build/scrivelark" --device "$work/device"
take_window
answer_first_start_box

# A drag across the canvas, below the 26-pixel task bar: from (100, 300) to (300, 300).
drag_and_look 100 300 300
stroke=$(pixel $((X + 290)) $((Y + 300)))
canvas=$(pixel $((X + 200)) $((Y + 400)))
echo "stroke pixel: $stroke, canvas pixel: $canvas"
[ "$stroke" = "255,0,0" ] || fail "the stroke is not red"
[ "$canvas" = "255,255,0" ] || fail "the canvas is not yellow"
[ "$(pixel $((X + 200)) $((Y + 300)))" = "255,0,0" ] || fail "the stroke has a gap"
echo "real window: the stroke shows in the pen colour on the canvas colour"
