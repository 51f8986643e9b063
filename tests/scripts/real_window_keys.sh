#!/usr/bin/env bash
# The keyboard in the real window: a program whose window records the key presses and characters
# it gets (tests/scripts/programs/key_probe.cpp) is given the keyboard focus with xdotool and then
# typed at, with real X key events. Each press must arrive as its virtual key with the Shift and
# Control state, and each typed character as WM_CHAR: letters in both cases, a digit, the
# shifted digit that types "!", a letter beyond ASCII, and the editing keys.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT

start_x_session 800x800
export SCRIVELARK_KEY_LOG="$work/keys"
start_program "$build/tests/key_probe" --device "$work/device"
wait_for_signal 0
window=$(find_window)
xdotool windowfocus --sync "$window"
xdotool type --delay 30 'Ab1!'
# xdotool binds a letter the keymap lacks to a spare key for the press and takes the binding back
# after the delay: a long one lets a busy program read the key while it is still bound.
xdotool type --delay 300 'é'
xdotool key --delay 30 Tab Return Escape BackSpace Delete Left Right Up Down Home End ctrl+Home

# Presses of Shift and Control themselves are left out: xdotool decides when it holds them.
expected="down 41 shift
char 41
down 42
char 62
down 31
char 31
down 31 shift
char 21
down E7
char E9
down 09
char 09
down 0D
char 0D
down 1B
char 1B
down 08
char 08
down 2E
down 25
down 27
down 26
down 28
down 24
down 23
down 24 ctrl"
got() { grep -v -e '^down 10' -e '^down 11' "$SCRIVELARK_KEY_LOG" || true; }
for _ in $(seq 100); do
  [ "$(got | wc -l)" -ge "$(wc -l <<<"$expected")" ] && break
  sleep 0.1
done
if [ "$(got)" != "$expected" ]; then
  echo "the window got:"
  got
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "real window keys: presses, modifiers and typed characters arrive"
