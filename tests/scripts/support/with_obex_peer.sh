#!/usr/bin/env bash
# Runs a program beside Debian's obex_test, the OBEX peer of the Bluetooth script, in the network
# the caller gives it (a private one, through unshare):
#   with_obex_peer.sh FOLDER PROGRAM [ARGUMENT...]
# obex_test runs in FOLDER/received, reads its commands from the fifo FOLDER/peer_input, logs to
# FOLDER/peer.log line by line (so that the log shows how far a session got) and leaves its
# process id in FOLDER/peer.pid; then this script becomes the program.
set -euo pipefail
folder=$1
shift
ip link set lo up 2>/dev/null || true
(cd "$folder/received" && exec stdbuf -oL obex_test -i <"$folder/peer_input" >"$folder/peer.log" 2>&1) &
echo $! >"$folder/peer.pid"
exec "$@"
