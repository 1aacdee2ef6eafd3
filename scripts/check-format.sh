#!/usr/bin/env bash
# Fails when a C++ file drifts from .clang-format; `scripts/check-format.sh --fix` mends them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
echo "Format: ${#files[@]} files follow .clang-format."
