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
trap 'stop_x_session; rm -rf "$work"' EXIT

start_x_session 800x800
export SCRIVELARK_DIALOG_LOG="$work/dialog"
start_program "$build/tests/dialog_probe" --device "$work/device"
wait_for_signal 0
window=$(find_window)
for _ in $(seq 100); do grep -q '^ok ' "$SCRIVELARK_DIALOG_LOG" && break; sleep 0.1; done
read -r _ ok_x ok_y < <(grep '^ok ' "$SCRIVELARK_DIALOG_LOG")

xdotool windowfocus --sync "$window"
xdotool type --delay 30 'Hi '
# xdotool binds a letter the keymap lacks to a spare key for the press and takes the binding back
# after the delay: a long one lets a busy program read the key while it is still bound.
xdotool type --delay 300 'é'
xdotool mousemove --window "$window" "$ok_x" "$ok_y" click 1

for _ in $(seq 100); do grep -q '^result ' "$SCRIVELARK_DIALOG_LOG" && break; sleep 0.1; done
expected="text 48 69 20 E9
result 1"
got=$(grep -v '^ok ' "$SCRIVELARK_DIALOG_LOG" || true)
if [ "$got" != "$expected" ]; then
  echo "the dialog gave:"
  echo "$got"
  echo "expected:"
  echo "$expected"
  cat "$work/program.log"
  exit 1
fi
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then echo "the program did not end after the dialog"; exit 1; fi
echo "dialog returned OK with the typed text"
