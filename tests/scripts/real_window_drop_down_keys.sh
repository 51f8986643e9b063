#!/usr/bin/env bash
# Return and Escape on an open drop-down list in the real window, with real X key events: in the
# Save picker a name is typed, the extension list is clicked open, Down and Return choose ".png"
# and close the list; opened again, Up and Escape close it leaving ".png"; the picker stays open
# through both, and its "Ok" then saves a PNG under the typed name.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

start_scrivelark "$build"

# Window pixels (480 x 640 screen): the toolbar's Save cell, the picker's extension list, its
# "Ok" soft key, and a point where the open list's highlighted row lies over the list header.
save_cell="448 608"
extensions="430 78"
ok="100 614"
open_row="410 108"

list_open() {
  look
  [ "$(pixel $((X + ${open_row% *})) $((Y + ${open_row#* })))" != "$header_colour" ]
}

tap ${save_cell}
look
header_colour=$(pixel $((X + ${open_row% *})) $((Y + ${open_row#* })))
type_text 'kept'

tap ${extensions}
list_open || fail "the click did not open the extension list"
press Down Return
list_open && fail "Return left the extension list open"

tap ${extensions}
list_open || fail "the second click did not open the extension list"
press Up Escape
list_open && fail "Escape left the extension list open"

tap ${ok}
saved="$work/device/My Documents/kept.png"
wait_until "a picture at \\My Documents\\kept.png" test -s "$saved"
identify -format '%m\n' "$saved" | grep -qx PNG || fail "kept.png is not a PNG"
[ -z "$(find "$work/device/My Documents" -name 'kept.jpg' -o -name 'kept.bmp')" ] || fail "Escape changed the extension"
echo "real window: Return and Escape close an open drop-down list and never reach the dialog"
