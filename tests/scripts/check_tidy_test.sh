#!/usr/bin/env bash
# scripts/check-tidy.sh on trees of one source each, with the project's .clang-tidy: a
# finding in the program's sources fails, and only there.
set -euo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | its text | what the check says
cases=(
  'data/a.cpp|int next(int value) { return value + 1; }|pass'
  'data/a.cpp|#include <cstddef>\nstd::size_t bytes(int kib) { return kib * 1024; }|fail'
  'sim/a.cpp|#include <string>\nstd::size_t length(std::string s) { return s.size(); }|fail'
  'help/a.cpp|#include <string>\nstd::size_t length(std::string s) { return s.size(); }|fail'
  'tests/a_test.cpp|#include <string>\nstd::size_t length(std::string s) { return s.size(); }|pass'
  'data/a.cpp|#include <cstddef>\n// NOLINTNEXTLINE(bugprone-implicit-widening-of-multiplication-result): small\nstd::size_t bytes(int kib) { return kib * 1024; }|pass'
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file text expected <<<"$entry"
  tree=$(mktemp -d "$work/tree.XXXX")
  mkdir -p "$tree/scripts" "$tree/build" "$tree/$(dirname "$file")"
  cp "$source_root/scripts/check-tidy.sh" "$tree/scripts/"
  cp "$source_root/.clang-tidy" "$tree/"
  printf '%b\n' "$text" >"$tree/$file"
  printf '[{"directory": "%s", "command": "c++ -std=c++17 -c %s", "file": "%s"}]\n' \
    "$tree" "$tree/$file" "$tree/$file" >"$tree/build/compile_commands.json"
  verdict=fail
  "$tree/scripts/check-tidy.sh" "$tree/build" >"$tree/out" 2>&1 && verdict=pass
  # A failure must be the finding's, named by its file and check, not a broken run.
  [ "$verdict" = fail ] && ! grep -qE "$file:[0-9]+:[0-9]+: .*\[(bugprone|performance)-" "$tree/out" &&
    verdict="a failure without a finding"
  if [ "$verdict" != "$expected" ]; then
    echo "FAILED: $file: expected $expected, got $verdict" >&2
    cat "$tree/out" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "${#cases[@]} trees judged as expected."
exit "$failures"
