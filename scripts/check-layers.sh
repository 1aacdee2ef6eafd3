#!/usr/bin/env bash
# Fails when a folder includes a folder above it. The includes run one way:
#   app -> editors, manual -> ui -> serial -> data -> os; the virtual controller stands
#   beside the console and shares only the wire's constants and the operating-system layer;
#   the fuzz targets reach only the file readers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

declare -A allowed=(
  [app]="app editors manual ui serial data os"
  [editors]="editors ui serial data os"
  [manual]="manual ui serial data os"
  [ui]="ui serial data os"
  [serial]="serial data os"
  [data]="data os"
  [os]="os"
  [sim]="sim serial os"
  [fuzz]="fuzz app data os"
)

status=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file:$line: $folder/ must not include $target/ ($include)" >&2
      status=1
    fi
  done < <(git ls-files "$folder" | grep -E '\.(cpp|h)$' | xargs -r grep -nE '^#include "[a-z_]+/' || true)
done
[ "$status" -eq 0 ] && echo "Layers: every include runs one way."
exit "$status"
