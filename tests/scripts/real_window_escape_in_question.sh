#!/usr/bin/env bash
# Escape on New's question in the real window: a stroke drawn, a click on the toolbar's New cell,
# and at "Do you want to save this sketch ?" (Yes and No, no Cancel) an Escape key press. The box
# stays up with the sketch behind it; a click on No then answers it and New clears the canvas.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

start_scrivelark "$build"

# A stroke in the first palette colour (red) across the canvas, along window row 150, above where
# the question box stands.
canvas=$(look && pixel $((X + 200)) $((Y + 150)))
drag_and_look 60 300 150
[ "$(pixel $((X + 200)) $((Y + 150)))" = "255,0,0" ] || fail "the stroke is not on the screen"

# The New cell is the second of the six at the bottom-right (its centre at 176, 608 on a 480 x 640
# screen). The question box stands across the middle of the screen.
tap_and_look 176 608
asked=$(pixel $((X + 240)) $((Y + 320)))
[ "$asked" != "$canvas" ] || fail "New did not ask its question"

send_press Escape
look
program_running || fail "the program ended at the Escape"
[ "$(pixel $((X + 240)) $((Y + 320)))" = "$asked" ] || fail "Escape took the question away"
[ "$(pixel $((X + 200)) $((Y + 150)))" = "255,0,0" ] || fail "Escape cleared the sketch"

# No is the right-hand of the box's two buttons.
tap_and_look 326 370
[ "$(pixel $((X + 240)) $((Y + 320)))" = "$canvas" ] || fail "the question is still up after No"
[ "$(pixel $((X + 200)) $((Y + 150)))" = "$canvas" ] || fail "No did not give a new canvas"

# Nothing is left to ask about: the window's close ends the program at once.
request_close
wait_for_program_exit
[ "$code" -eq 0 ] || fail "the program ended with exit code $code"
echo "real window: Escape left New's question up with the sketch, and No then gave a new canvas"
