#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the program's own sources, not the
# tests, in parallel, from the compile commands of a build: build/test unless given.
# Fails on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
[ -f "$build/compile_commands.json" ] || {
  echo "No $build/compile_commands.json: configure that build first (scripts/build.sh test)." >&2
  exit 2
}
jobs=$(nproc 2>/dev/null || echo 2)
folders='app|editors|manual|ui|serial|journal|data|os|sim'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -quiet -j "$jobs" -p "$build" "^$root/($folders)/" >"$log" 2>&1; then
  # One line per finding, without the colours run-clang-tidy always asks for.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E 'warning:|error:' | sort -u >&2 || cat "$log" >&2
  echo "clang-tidy: findings above; clang-tidy -p $build FILE shows each in full" \
    "(suppress one only with its reason beside it)." >&2
  exit 1
fi
echo "clang-tidy: no finding."
