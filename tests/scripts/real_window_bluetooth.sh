#!/usr/bin/env bash
# The Bluetooth command in a real window, used with the mouse: the toolbar's Send cell, the Send
# popup's Bluetooth item, the listed peer picked in the device picker and Ok; the peer, Debian's
# obex_test listening on OBEX's TCP port 650, must receive the work file byte for byte. The test
# runs in a network namespace of its own when the system allows one (as root, or as root of a new
# user namespace), so port 650 is free; otherwise it uses the host's loopback.
set -euo pipefail
build=${1:?build folder}
if [ -z "${SCRIVELARK_PRIVATE_NET:-}" ]; then
  for how in "-n" "-rn"; do
    if unshare $how true 2>/dev/null; then
      SCRIVELARK_PRIVATE_NET=1 exec unshare $how "$0" "$@"
    fi
  done
  echo "no private network: using the host's loopback"
else
  ip link set lo up
fi
command -v obex_test >/dev/null || { echo "obex_test is missing (Debian's openobex-apps)"; exit 1; }

work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
peer=
stop_peer() { [ -n "$peer" ] && kill "$peer" 2>/dev/null || true; }
trap 'stop_x_session; stop_peer; rm -rf "$work"' EXIT

# The device's neighbourhood: one object-push peer at obex_test's address; the radio on.
mkdir -p "$work/device/Windows" "$work/received"
cat >"$work/device/Windows/Registry.txt" <<'REG'
[HKEY_LOCAL_MACHINE\Comm\Bluetooth]
"RadioMode"=dword:00000001
[HKEY_LOCAL_MACHINE\Comm\Bluetooth\Neighbourhood\Receiver]
"Name"=sz:"Receiver"
"Address"=sz:"127.0.0.1:650"
"ServiceUUID"=sz:"{00001105-0000-1000-8000-00805F9B34FB}"
REG

# obex_test serves one session after "s" at its prompt, writing what it gets into its folder.
mkfifo "$work/peer_input"
(cd "$work/received" && exec obex_test -i <"$work/peer_input" >"$work/peer.log" 2>&1) &
peer=$!
exec 3>"$work/peer_input"
echo s >&3
for _ in $(seq 50); do grep -q ':028A .* 0A ' /proc/net/tcp /proc/net/tcp6 2>/dev/null && break; sleep 0.1; done
grep -q ':028A .* 0A ' /proc/net/tcp /proc/net/tcp6 || { echo "obex_test does not listen"; cat "$work/peer.log"; exit 1; }

start_x_session 800x800
start_program "$build/scrivelark" --device "$work/device"
wait_for_signal 0
window=$(find_window)
answer_first_start_box "$window"

# The Send cell (fifth of the toolbar's six 64-pixel cells), then Bluetooth, the last of the
# Send popup's four 64-pixel items above it.
click 380 608
click 382 546

# The picker (480 x 640 screen: 384 x 320 at (48, 106)) steps every 400 ms: radio, search, list.
# Its first item is at (240, 152) and Ok at (157, 378); Ok stays disabled until the peer is
# listed, so the pick is tried again until the peer sees the session begin.
for _ in $(seq 40); do
  click 240 152
  click 157 378
  for _ in $(seq 10); do grep -q 'connect_server' "$work/peer.log" && break 2; sleep 0.1; done
done
for _ in $(seq 100); do grep -q 'Disconnect done' "$work/peer.log" && break; sleep 0.1; done

sent="$work/device/Program Files/Scrivelark/tmpmms.jpg"
received="$work/received/tmpmms.jpg"
[ -f "$received" ] || { echo "the peer received no tmpmms.jpg"; cat "$work/peer.log"; cat "$work/program.log"; exit 1; }
cmp "$sent" "$received" || { echo "the received file differs from the work file"; exit 1; }
echo "real window: Send > Bluetooth pushed $(stat -c %s "$received") bytes to the listed peer"
