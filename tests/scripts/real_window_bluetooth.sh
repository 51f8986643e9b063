#!/usr/bin/env bash
# The Bluetooth command in a real window, used with the mouse: the toolbar's Send cell, the Send
# popup's Bluetooth item, the listed peer picked in the device picker and Ok; the peer, Debian's
# obex_test listening on OBEX's TCP port 650, must receive the work file byte for byte. Each step
# waits for the program to have handled the input, or for the picker or the peer to show the state
# the next step needs.
set -euo pipefail
build=${1:?build folder}
command -v obex_test >/dev/null || { echo "obex_test is missing (Debian's openobex-apps)"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$here/support/x_session.sh"
peer_log="$work/peer.log"
on_session_end() { [ ! -s "$work/peer.pid" ] || kill "$(cat "$work/peer.pid")" 2>/dev/null || true; }
trap end_x_session EXIT

# The program and obex_test share a network of their own when the system allows one (as root, or
# as root of a new user namespace); the X server stays outside, reached through its socket file.
# Without one they use the host's loopback, under the lock the OBEX tests take around port 650.
network=()
for how in "-n" "-rn"; do
  if unshare $how true 2>/dev/null; then
    network=(unshare $how)
    break
  fi
done
if [ ${#network[@]} -eq 0 ]; then
  echo "no private network: using the host's loopback"
  exec 9>/tmp/scrivelark-obex-port-650.lock
  flock 9
fi

# The device's neighbourhood: one object-push peer at obex_test's address; the radio on.
prepare_device "$work/device"
mkdir -p "$work/device/Windows" "$work/received"
cat >"$work/device/Windows/Registry.txt" <<'REG'
[HKEY_LOCAL_MACHINE\Comm\Bluetooth]
"RadioMode"=dword:00000001
[HKEY_LOCAL_MACHINE\Comm\Bluetooth\Neighbourhood\Receiver]
"Name"=sz:"Receiver"
"Address"=sz:"127.0.0.1:650"
"ServiceUUID"=sz:"{00001105-0000-1000-8000-00805F9B34FB}"
REG

mkfifo "$work/peer_input"
start_x_session 800x800
start_program "${network[@]}" "$here/support/with_obex_peer.sh" "$work" "$build/scrivelark" --device "$work/device"
exec 3<>"$work/peer_input"
take_window

# obex_test serves one session after "s" at its prompt. Its network's sockets show in the
# program's /proc folder.
echo s >&3
peer_listens() {
  ! grep -q 'register error' "$peer_log" ||
    fail "obex_test cannot listen on port 650: it needs root, or a network namespace of the test's own"
  grep -q ':028A .* 0A ' "/proc/$program/net/tcp" "/proc/$program/net/tcp6" 2>/dev/null
}
wait_until "obex_test to listen on port 650" peer_listens

# The Send cell (fifth of the toolbar's six 64-pixel cells), then Bluetooth, the last of the
# Send popup's four 64-pixel items above it.
tap 380 608
tap 382 546

# The picker (480 x 640 screen: 384 x 320 at (48, 106)) steps on a timer: radio, search, list. Its
# "Ok" at (161, 388) is greyed until the peer is listed; its text turns black then.
ok_enabled() {
  look
  [ "$(convert "$work/screen.png" -crop "40x20+$((X + 141))+$((Y + 378))" +repage -fill white +opaque black \
        -format "%[fx:int(w*h*(1-mean))]" info:)" -gt 20 ]
}
wait_until "the picker to list the peer and enable Ok" ok_enabled
# The first item at (240, 139) is the peer.
tap 240 139
tap 161 388

wait_until "the peer to finish the session" grep -q 'Disconnect done' "$peer_log"

sent="$work/device/Program Files/Scrivelark/tmpmms.jpg"
received="$work/received/tmpmms.jpg"
[ -f "$received" ] || fail "the peer received no tmpmms.jpg"
cmp "$sent" "$received" || fail "the received file differs from the work file"
echo "real window: Send > Bluetooth pushed $(stat -c %s "$received") bytes to the listed peer"
