#!/usr/bin/env bash
# Closing the real window while New asks its question: a stroke drawn, a click on the toolbar's New
# cell, and while "Do you want to save this sketch ?" is up, the window's close (the client message a
# window manager's close button sends). New's question goes away unanswered, the close asks its own
# question about the sketch, Escape answers it No, and the program ends with exit code 0 with the
# sketch kept in the autosave file.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
here=$(dirname "$0")
# shellcheck source=tests/scripts/support/x_session.sh
source "$here/support/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
skins="$(cd "$here/../../resources/skins/Renaissance" && pwd)"

fail() {
  cp "$work/screen.png" "$build/real_window_close_during_question_failure.png" 2>/dev/null || true
  echo "$1"
  cat "$work/program.log"
  exit 1
}

start_scrivelark "$build"

# A stroke in the first palette colour (red) across the canvas, along window row 150.
drag_and_capture "$window" 60 300 150 "255,0,0"
[ "$(pixel $((X + 200)) $((Y + 150)))" = "255,0,0" ] || fail "the stroke is not on the screen"

# The New cell is the second of the six at the bottom-right (its centre at 176, 608 on a 480 x 640
# screen). The toolbar folds away to its File cell after a few seconds, at the corner where Save
# was; a click there unfolds it first.
new_cell_shown() {
  convert "$work/screen.png" -crop "64x64+$((X + 144))+$((Y + 576))" +repage "$work/seen.png"
  convert "$skins/menu-sl-up.bmp" -crop 64x64+64+0 +repage "$work/expected.png"
  [ "$(compare -metric AE "$work/seen.png" "$work/expected.png" null: 2>&1 || true)" = 0 ]
}
if ! new_cell_shown; then
  click_and_look 448 608
  new_cell_shown || fail "the toolbar does not show its New cell"
fi
canvas_centre=$(pixel $((X + 240)) $((Y + 320)))
click_and_look 176 608
# The question box stands across the middle of the screen.
[ "$(pixel $((X + 240)) $((Y + 320)))" != "$canvas_centre" ] || fail "New did not ask its question"

before=$(wc -l <"$signals")
python3 "$here/support/close_window.py" "$window"
look "$before"
[ "$(pixel $((X + 240)) $((Y + 320)))" != "$canvas_centre" ] || fail "the close did not ask about the sketch"
kill -0 "$program" 2>/dev/null || fail "the program ended before its close question"

# The key goes to the window under the pointer, as a person's typing does (a key sent to the
# window by id is refused once the window has been asked to close).
xdotool mousemove --window "$window" 240 100 key Escape
program_ends_within 30 || fail "the program did not end after the close question"
wait_for_program_exit
[ "$code" -eq 0 ] || fail "the program ended with exit code $code"
[ -s "$work/device/Program Files/Scrivelark/tmpsave.jpg" ] || fail "the sketch is not in the autosave file"
echo "real window: closed during New's question, the close asked about the sketch and the program ended cleanly"
