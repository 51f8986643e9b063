#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and whole-program tests, the real-window test,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, a short run of every
# fuzz target, and the benchmarks with their baselines.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/install-deps.sh"

echo "== build and test"
cmake -S "$top" -B "$top/build" -G Ninja -DSCRIVELARK_TESTS=ON -DSCRIVELARK_BENCH=ON >/dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

echo "== sanitizer build and test"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVELARK_SANITIZE=ON \
      -DSCRIVELARK_BENCH=OFF >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$top/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs" -LE script

echo "== thread sanitizer build and the tests that use threads"
# Only the test programs with threaded tests are built, and only those tests run: suites named
# Threads* in the platform tests, the socket tests of the support library, and the OBEX device
# picker (device discovery reports from a thread of its own).
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVELARK_TSAN=ON \
      -DSCRIVELARK_BENCH=OFF >/dev/null
cmake --build "$top/build-tsan" -j "$jobs" --target test_platform test_lib test_sending
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$top/build-tsan" --output-on-failure -j "$jobs" -R '^(Threads|NetSocketTest|ObexPickerTest)'

echo "== fuzz targets"
"$top/scripts/fuzz.sh" 20

echo "== benchmarks"
"$top/scripts/bench.sh" "$top/build"
