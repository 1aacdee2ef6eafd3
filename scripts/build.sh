#!/usr/bin/env bash
# Builds into build/<kind>: "release" for running, "test" with the sanitizers and the tests.
set -euo pipefail
kind=${1:-release}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DTORVAN_TESTS=OFF) ;;
  test) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVAN_SANITIZE=ON -DTORVAN_TESTS=ON) ;;
  *) echo "usage: $0 [release|test]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" "${flags[@]}" >/dev/null
cmake --build "$root/build/$kind" -j "$jobs"
