#!/usr/bin/env bash
# Sets up what is missing, builds everything from nothing with the sanitizers, and runs
# every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
"$root/scripts/check-layers.sh"
rm -rf "$root/build/test"
"$root/scripts/build.sh" test
cd "$root/build/test"
ctest --output-on-failure --timeout 600 -j "$(nproc 2>/dev/null || echo 2)"
