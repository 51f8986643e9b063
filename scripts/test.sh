#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and whole-program tests, the real-window tests,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, a short run of every fuzz target, and the benchmarks with their baselines.
# Each stage says how long it took.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/install-deps.sh"

# Processor seconds (user and system) of every finished child so far: unlike the wall clock, the
# same on a quiet machine and a busy one, so a change to the build or the tests shows in it.
ticks=$(getconf CLK_TCK)
children_cpu() {
  local fields
  read -r -a fields <"/proc/$$/stat"
  echo $(((fields[15] + fields[16]) / ticks))
}
# Runs a step of a stage (its name, then its command) and says how long it took.
step() {
  local name=$1 start=$SECONDS cpu
  shift
  cpu=$(children_cpu)
  "$@"
  echo "== $stage_name, $name: $((SECONDS - start)) s, processor $(($(children_cpu) - cpu)) s"
}
stage_start=$SECONDS
stage_cpu=$(children_cpu)
stage() {
  [ -n "${stage_name:-}" ] &&
    echo "== $stage_name: $((SECONDS - stage_start)) s, processor $(($(children_cpu) - stage_cpu)) s"
  stage_name=$1
  stage_start=$SECONDS
  stage_cpu=$(children_cpu)
  echo "== $stage_name"
}
# Line tables are all a sanitizer's report or a crash needs, and much cheaper to build than full
# debugging information.
line_tables=-gline-tables-only

stage "build and test"
cmake -S "$top" -B "$top/build" -G Ninja -DSCRIVELARK_TESTS=ON -DSCRIVELARK_BENCH=ON -DSCRIVELARK_PRECOMPILED_HEADERS=ON \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
step build cmake --build "$top/build" -j "$jobs"
step test ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

# One clang build serves the sanitizer run of the tests and the fuzz targets: every object carries
# the sanitizers and the fuzzer's coverage instrumentation, which only the fuzz targets use.
stage "sanitizer build (with the fuzz targets) and test"
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS_DEBUG="-O1 $line_tables" -DCMAKE_CXX_FLAGS_DEBUG="-O1 $line_tables" \
      -DSCRIVELARK_SANITIZE=ON -DSCRIVELARK_FUZZ=ON -DSCRIVELARK_BENCH=OFF -DSCRIVELARK_PRECOMPILED_HEADERS=ON >/dev/null
step build cmake --build "$top/build-asan" -j "$jobs"
# An allocation too large for the sanitizer's allocator fails as malloc fails (NULL) instead of
# ending the run: libopenobex asks calloc for a huge block when a peer sends a bad length, and
# handles the failure.
# The libraries the program opens on first use that hold thread-locals (the JPEG library, and GMime
# with what it brings) are loaded at start instead: clang 14's runtime misreads the size of a
# thread-local block the loader makes for a library opened later, and its leak check then crashes
# at exit ("Tracer caught signal 11"), in some builds and not in others. Loaded at start, their
# thread-locals sit in the block made with the program's, which it reads correctly.
sanitizer_preload=$(for lib in libjpeg.so.62 libgmime-3.0.so.0; do
  ldconfig -p | awk -v lib="$lib" '$1 == lib { print $NF; exit }'
done | paste -sd:)
LD_PRELOAD=$sanitizer_preload ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 LSAN_OPTIONS=suppressions="$top/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  step test ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs" -LE script

stage "thread sanitizer build and the tests that use threads"
# Only the threaded tests are built, into one program of the test sources that hold them, and only
# they run: suites named Threads* in the platform tests, the socket tests of the support library,
# and the OBEX device picker (device discovery reports from a thread of its own).
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVELARK_TSAN=ON \
      -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DSCRIVELARK_BENCH=OFF >/dev/null
step build cmake --build "$top/build-tsan" -j "$jobs" --target test_threads
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  step test ctest --test-dir "$top/build-tsan" --output-on-failure -j "$jobs" -R '^(Threads|NetSocketTest|ObexPickerTest)'

stage "fuzz targets"
LD_PRELOAD=$sanitizer_preload "$top/scripts/fuzz.sh" 10 "$top/build-asan"

stage "benchmarks"
"$top/scripts/bench.sh" "$top/build"
stage "done"
