#!/usr/bin/env bash
# The real program in a real window: started by its binary under Xvfb, a drag with the mouse given
# as real X input events, and a screenshot that must show the stroke in the pen colour on the canvas
# colour. The program signals each time it has handled input and shown the screen (--notify-idle),
# and the script waits on that signal instead of sleeping.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT

start_x_session 800x800
start_program "$build/scrivelark" --device "$work/device"
# The first signal says the program is ready for input.
wait_for_signal 0
window=$(find_window)
answer_first_start_box "$window"

# A drag across the canvas, below the 26-pixel task bar: from (100, 300) to (300, 300).
drag_and_capture "$window" 100 300 300 "255,0,0"
stroke=$(pixel $((X + 290)) $((Y + 300)))
canvas=$(pixel $((X + 200)) $((Y + 400)))
echo "stroke pixel: $stroke, canvas pixel: $canvas"
[ "$stroke" = "255,0,0" ] || { echo "the stroke is not red"; cp "$work/screen.png" "$build/real_window_failure.png"; exit 1; }
[ "$canvas" = "255,255,0" ] || { echo "the canvas is not yellow"; cp "$work/screen.png" "$build/real_window_failure.png"; exit 1; }
[ "$(pixel $((X + 200)) $((Y + 300)))" = "255,0,0" ] || { echo "the stroke has a gap"; exit 1; }
echo "real window: the stroke shows in the pen colour on the canvas colour"
