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
trap end_x_session EXIT

start_x_session 800x800
export SCRIVELARK_KEY_LOG="$work/keys"
start_program "$build/tests/key_probe" --device "$work/device"
take_window
type_text 'Ab1!é'
press Tab Return Escape BackSpace Delete Left Right Up Down Home End ctrl+Home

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
[ "$(got)" = "$expected" ] || fail "the window got:
$(got)
expected:
$expected"
echo "real window keys: presses, modifiers and typed characters arrive"
