#!/usr/bin/env bash
# A close while the first start's box ("No Config file. Using Default") is up, in a real window:
# once as the signal a desktop session sends at logout (SIGTERM), once as the window's close
# (WM_DELETE_WINDOW). Each time the program ends with exit code 0 and writes its settings file, as
# a close at any other moment does, instead of taking the close as the box's answer and running on.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

start_x_session 800x800
settings="$work/device/Program Files/Scrivelark/Scrivelark.xml"
for way in signal close; do
  rm -rf "$work/device"
  start_program "$build/scrivelark" --device "$work/device"
  # Ready: the first start's box waits for its answer, and no settings file is written yet.
  take_window
  [ ! -e "$settings" ] || fail "a settings file before the first start's box was answered"
  if [ "$way" = signal ]; then
    kill -TERM "$program"
  else
    request_close
  fi
  wait_for_program_exit
  [ "$code" -eq 0 ] || fail "closed by $way during the first start's box, the program ended with $code"
  grep -q "<Session" "$settings" || fail "closed by $way, the program wrote no settings file"
done
echo "real window: a signal and a close during the first start's box each ended the program cleanly"
