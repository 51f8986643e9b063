#!/usr/bin/env bash
# Sets up, builds and starts the program in a window. Arguments go to the program:
#   --device DIR   the device root (default: a folder in the user's data folder)
#   --screen WxH   the device screen (default 480x640; also 240x320, 640x480, 480x272)
#   --scale N      window pixels per device pixel (default 1)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DSCRIVELARK_TESTS=OFF -DSCRIVELARK_BENCH=OFF >/dev/null
cmake --build "$top/build" --target scrivelark
exec "$top/build/scrivelark" "$@"
