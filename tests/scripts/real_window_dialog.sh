#!/usr/bin/env bash
# A dialog in the real window: a program opens a modal dialog with an edit field and an OK button
# (tests/scripts/programs/dialog_probe.cpp); xdotool gives the window the keyboard, types into the
# field with real X key events and clicks OK with a real X click, and the test reads what the
# dialog returned and what the field held.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

start_x_session 800x800
export SCRIVELARK_DIALOG_LOG="$work/dialog"
start_program "$build/tests/dialog_probe" --device "$work/device"
take_window
wait_until "the dialog's OK button" grep -q '^ok ' "$SCRIVELARK_DIALOG_LOG"
read -r _ ok_x ok_y < <(grep '^ok ' "$SCRIVELARK_DIALOG_LOG")

type_text 'Hi é'
# OK ends the program.
send_tap "$ok_x" "$ok_y"
wait_until "the dialog's result" grep -q '^result ' "$SCRIVELARK_DIALOG_LOG"
expected="text 48 69 20 E9
result 1"
got=$(grep -v '^ok ' "$SCRIVELARK_DIALOG_LOG" || true)
[ "$got" = "$expected" ] || fail "the dialog gave:
$got
expected:
$expected"
wait_for_program_exit
echo "dialog returned OK with the typed text"
