#!/usr/bin/env bash
# A second start of the real binary on the device folder of a running one, as a launcher or a file
# manager starts it, without and then with the running one's storage card: it hands over and ends
# with success, and the running program's card link and its line in Windows/StorageCards.txt stay
# until that program ends.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

device="$work/device"
card="$work/card"
mkdir -p "$card"
prepare_device "$device"
start_x_session 800x800
start_program "$build/scrivelark" --device "$device" --storage-card "Storage Card=$card"
take_window

card_line=$(printf 'Storage Card\t%s' "$card")
card_shows() {
  [ "$(readlink "$device/Storage Card" 2>/dev/null)" = "$card" ] &&
    [ "$(cat "$device/Windows/StorageCards.txt" 2>/dev/null)" = "$card_line" ]
}
card_shows || fail "the first start shows no card"

# Each row: why, then the second start's own arguments; "card" gives it the running one's card.
while IFS='|' read -r why extra; do
  args=(--device "$device")
  [ "$extra" != card ] || args+=(--storage-card "Storage Card=$card")
  set +e
  timeout "$bound" "$build/scrivelark" "${args[@]}" >"$work/second.out" 2>"$work/second.err"
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "$why: the second start ended with $code: $(cat "$work/second.err")"
  card_shows || fail "$why: the running program's card went"
  if [ "$extra" = card ]; then
    grep -q "keeps its own storage cards" "$work/second.err" || fail "$why: said \"$(cat "$work/second.err")\""
  fi
done <<'EOF'
without the card|
with the same card|card
EOF

# The running program still has its card; as it ends, the card's link and record go.
program_running || fail "the first program ended"
request_close
wait_for_program_exit
[ "$code" -eq 0 ] || fail "the first program ended with $code"
if [ -e "$device/Storage Card" ] || [ -L "$device/Storage Card" ]; then fail "the card's link stayed after the end"; fi
[ ! -e "$device/Windows/StorageCards.txt" ] || fail "the card record stayed after the end"
echo "real window: a second start without and with the card left the running program's card alone"
