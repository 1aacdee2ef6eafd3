#!/usr/bin/env bash
# scripts/show-build-progress.sh on the lines of a make build and of a Ninja one: the share
# done shown as it grows, each once, and every line kept in the log.
set -euo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

check() {  # name, build output, the shares expected in order
  local name=$1 output=$2 expected=$3
  printf '%s' "$output" | "$source_root/scripts/show-build-progress.sh" "$work/$name.log" 2>"$work/$name.shown" ||
    fail "$name: the script failed"
  cmp -s <(printf '%s' "$output") "$work/$name.log" || fail "$name: the log is not the build's output"
  local shown
  shown=$(tr '\r' '\n' <"$work/$name.shown" | sed -n 's/^Building the console: \([0-9]*%\) *$/\1/p' | tr '\n' ' ')
  [ "$shown" = "$expected" ] || fail "$name: shown \"$shown\", not \"$expected\""
  head -n 1 "$work/$name.shown" | grep -q '^Building the console (' ||
    fail "$name: it does not say at once that it builds"
}

check make $'-- Configuring done\n[  3%] Building CXX object a.o\n[  3%] Building CXX object b.o\n[ 42%] Linking CXX executable torvan\nwarning: x\n[100%] Built target torvan\n' '3% 42% 100% '
check ninja $'[1/4] Building CXX object a.o\n[2/4] Building CXX object b.o\n[4/4] Linking CXX executable torvan\n' '25% 50% 100% '
check nothing $'ninja: no work to do.\n' ''

[ "$failures" -eq 0 ] && echo "The build's progress shows as it grows and its log is whole."
exit $((failures > 0))
