#!/usr/bin/env bash
# What tests reach into the layer with lives in platform/testing/ and nowhere else: no header of the
# layer or the program declares a seam for tests (a name ending in ForTests, ForTesting or
# TestOnly, or a name the room declares), and no code of the layer or the program includes
# platform/testing/ or links the library made of it. The folders are read as they stand in the checkout; the build folder argument
# is not used.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
product=(platform app controls sending settings libmfcx lib resources)
failures=0
report() {
  echo "FAIL: $1"
  sed 's/^/  /'
  failures=$((failures + 1))
}

found=$(grep -rnIE --include='*.h' --include='*.hpp' -e '[A-Za-z0-9_](ForTests?|ForTesting|TestsOnly|TestOnly)\b' \
  "${product[@]}" | grep -v '^platform/testing/' || true)
[ -z "$found" ] || report "a header outside platform/testing/ declares a seam for tests: declare it there" <<<"$found"

# The names the test room declares, which no other header may declare again.
room_names=(SetWriteBudget SetMessagingFailures WaitForStartedPrograms SetAddressLookup BuildVersionBlock
  SetModuleVersionBlock ResetModuleVersionBlock SettleDiscovery SetPinnedFontFolder MissingPinnedFonts)
found=$(grep -rnIw --include='*.h' --include='*.hpp' "${room_names[@]/#/-e}" "${product[@]}" |
  grep -v '^platform/testing/' || true)
[ -z "$found" ] || report "a header outside platform/testing/ declares a name of the test room" <<<"$found"

found=$(grep -rnIE -e '#[[:space:]]*include[[:space:]]*[<"]platform/testing/' "${product[@]}" |
  grep -v '^platform/testing/' || true)
[ -z "$found" ] || report "code of the layer or the program includes platform/testing/" <<<"$found"

found=$(grep -rnIw --include=CMakeLists.txt --include='*.cmake' -e platform_testing "${product[@]}" cmake CMakeLists.txt |
  grep -v '^platform/CMakeLists.txt:' || true)
[ -z "$found" ] || report "a library of the layer or the program links platform_testing" <<<"$found"

[ "$failures" -eq 0 ] || exit 1
echo "no test seams outside platform/testing/"
