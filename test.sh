#!/usr/bin/env bash
# Sets up what is missing, builds everything from nothing with the sanitizers (any warning
# stops it), runs clang-tidy over the program's sources, runs every test, gives each fuzz
# target a few seconds when clang is there, and builds and checks the Debian package.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
"$root/scripts/check-layers.sh"
"$root/scripts/check-globals.sh"
rm -rf "$root/build/test"
"$root/scripts/build.sh" test
"$root/scripts/check-tidy.sh" "$root/build/test"
if command -v clang++ >/dev/null 2>&1; then
  "$root/fuzz/run.sh" "${TORVAN_FUZZ_SECONDS:-3}"
else
  echo "No clang++: the fuzz targets are not run."
fi
# The Debian package of a Release build, checked as apt-get would install it.
deb=$("$root/scripts/package.sh")
"$root/tests/install/check_package.sh" "$deb" "$root"
cd "$root/build/test"
ctest --output-on-failure --timeout 600 -j "$(nproc 2>/dev/null || echo 2)"
