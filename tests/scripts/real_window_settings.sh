#!/usr/bin/env bash
# The settings sheet in a real window, used with the mouse and the keyboard: File > Settings opens
# the sheet, the Medium pen's width is typed into its field, OK closes the sheet, and the next
# stroke drawn with the Medium pen is measured in the screenshot against one drawn before.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

# Red pixels of the last screenshot in window column $1 from row $2 on, $3 rows down.
red_in_column() {
  convert "$work/screen.png" -crop "1x$3+$((X + $1))+$((Y + $2))" +repage txt:- | grep -ci "#FF0000" || true
}

start_scrivelark "$build"

# A stroke with the Medium pen as it starts (2 pixels wide), along row 200.
drag_and_look 100 300 200
before_width=$(red_in_column 200 180 40)

# 480 x 640 screen: the File cell is at (76, 576); its popup's five 64-pixel items stand above it,
# Settings third, so its middle is at (108, 256 + 2 * 64 + 33).
tap 108 608
tap 108 417

# The Pen page: the Medium Width field is the second edit, right of its label.
tap 248 156
press End BackSpace BackSpace BackSpace
type_text 12
look
field=$(convert "$work/screen.png" -crop "60x30+$((X + 218))+$((Y + 141))" +repage -format "%k" info:)
[ "$field" -gt 1 ] || fail "the Medium Width field shows nothing"

# OK at the right end of the task bar closes the sheet with the new width.
tap 460 12

# The next stroke, along row 400.
drag_and_look 100 300 400
after_width=$(red_in_column 200 370 60)
echo "stroke widths: $before_width before, $after_width after"
[ "$before_width" -eq 2 ] || fail "the first stroke is not 2 pixels wide"
[ "$after_width" -ge 11 ] && [ "$after_width" -le 13 ] || fail "the stroke after OK is not 12 pixels wide"
grep -q 'Medium="12"' "$work/device/Program Files/Scrivelark/Scrivelark.xml" || fail "the width was not saved"
echo "real window: the width typed in the settings sheet draws the next stroke"
