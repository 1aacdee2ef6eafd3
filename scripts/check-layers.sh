#!/usr/bin/env bash
# Fails when a folder includes a folder above it, or an include of the project does not
# name its folder ("serial/trace.h", never "trace.h"). The includes run one way:
#   app -> editors, manual -> ui -> serial -> data -> os, app -> control -> os, and
#   app -> journal -> data (the record of what reached the controller); the input pipeline
#   (app/input) is below the rest of app, which it reaches only for the status line's keys
#   and their commands; the virtual controller stands beside the console and shares only
#   the wire (its bytes and its frames' names) and the clock; the fuzz targets reach only
#   the file readers (the journal's among them), the help file's forms and the control
#   socket's commands.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# What each folder may include: a folder, or one header by its path.
declare -A allowed=(
  [app]="app editors manual ui serial control journal data os"
  [app/input]="app/input app/app_commands.h app/menus.h manual ui serial data os"
  [control]="control os"
  [editors]="editors ui serial data os"
  [manual]="manual ui serial data os"
  [ui]="ui serial data os"
  [serial]="serial data os"
  [journal]="journal data os"
  [data]="data os"
  [os]="os"
  [sim]="sim os/wire.h os/wire_frames.h os/clock.h"
  [fuzz]="fuzz app/help data control journal"
)

permitted() {
  local include=$1 entry
  for entry in ${allowed[$2]}; do
    case "$entry" in
      *.h) [ "$include" = "$entry" ] && return 0 ;;
      *) [[ "$include" == "$entry"/* ]] && return 0 ;;
    esac
  done
  return 1
}

status=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line directive; do
    include=${directive#*\"}
    include=${include%%\"*}
    if ! permitted "$include" "$folder"; then
      echo "$file:$line: $folder/ must not include $include" >&2
      status=1
    fi
  done < <(git ls-files "$folder" | grep -E '\.(cpp|h)$' | xargs -r grep -nHE '^#include "[a-z_]+/' || true)
done

while IFS=: read -r file line directive; do
  echo "$file:$line: name the folder of $directive" >&2
  status=1
done < <(git ls-files | grep -E '\.(cpp|h)$' | xargs -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]*"' || true)

[ "$status" -eq 0 ] && echo "Layers: every include runs one way and names its folder."
exit "$status"
