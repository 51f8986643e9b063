#!/usr/bin/env bash
# Installs the Debian packages of a set, when any is missing:
#   run    what building and running the program needs (scripts/run.sh)
#   test   everything: the above, plus the tests, sanitizers, fuzzing and benchmarks need (the default)
set -euo pipefail
set_name=${1:-test}

run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libtinyxml-dev
  binutils-mingw-w64-x86-64 libgmime-3.0-dev libopenobex2-dev xdg-utils
)
test_packages=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils imagemagick libjpeg-turbo-progs pngcheck
  openobex-apps obexftp mpack
  libimage-exiftool-perl libpcre2-dev python3 valgrind
)

case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

# One question to dpkg for the whole set; a package it does not know is missing too.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }' || true)
missing=()
for package in "${packages[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
