#!/usr/bin/env bash
# Closing the real window while New asks its question: a stroke drawn, a click on the toolbar's New
# cell, and while "Do you want to save this sketch ?" is up, the window's close (the client message a
# window manager's close button sends). New's question goes away unanswered, the close asks its own
# question about the sketch, Escape leaves it up (it has no Cancel), a click on No answers it, and
# the program ends with exit code 0 with the sketch kept in the autosave file.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

start_scrivelark "$build"

# A stroke in the first palette colour (red) across the canvas, along window row 150.
drag_and_look 60 300 150
[ "$(pixel $((X + 200)) $((Y + 150)))" = "255,0,0" ] || fail "the stroke is not on the screen"

# The New cell is the second of the six at the bottom-right (its centre at 176, 608 on a 480 x 640
# screen). The question box stands across the middle of the screen.
canvas_centre=$(pixel $((X + 240)) $((Y + 320)))
tap_and_look 176 608
[ "$(pixel $((X + 240)) $((Y + 320)))" != "$canvas_centre" ] || fail "New did not ask its question"

request_close
look
[ "$(pixel $((X + 240)) $((Y + 320)))" != "$canvas_centre" ] || fail "the close did not ask about the sketch"
program_running || fail "the program ended before its close question"

# The question has no Cancel, so Escape leaves it up; No (the right-hand of its two buttons)
# answers it.
asked=$(pixel $((X + 240)) $((Y + 320)))
press Escape
look
program_running || fail "the program ended at the Escape"
[ "$(pixel $((X + 240)) $((Y + 320)))" = "$asked" ] || fail "Escape took the close's question away"
send_tap 326 370
wait_for_program_exit
[ "$code" -eq 0 ] || fail "the program ended with exit code $code"
[ -s "$work/device/Program Files/Scrivelark/tmpsave.jpg" ] || fail "the sketch is not in the autosave file"
echo "real window: closed during New's question, the close asked about the sketch and the program ended cleanly"
