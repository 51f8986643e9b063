#!/usr/bin/env bash
# Sets up, builds and starts the program in a window. Arguments go to the program:
#   --device DIR   the device root (default: a folder in the user's data folder)
#   --screen WxH   the device screen (default 480x640; also 240x320, 640x480, 480x272)
#   --scale N      window pixels per device pixel (default 1)
#   --help         the program's usage
# Only what running needs is installed, and a build that is up to date starts at once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
"$top/scripts/install-deps.sh" run
# A build folder that exists (made by this script or by the test command) regenerates itself when
# the build files change, so it is configured only the first time.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DSCRIVELARK_TESTS=OFF -DSCRIVELARK_BENCH=OFF >/dev/null
fi
# An up-to-date build says nothing; a build that has work shows its progress.
cmake --build "$build" --target scrivelark |
  { grep -v -e "Re-checking globbed directories" -e "^ninja: no work to do" || true; }
exec "$build/scrivelark" "$@"
