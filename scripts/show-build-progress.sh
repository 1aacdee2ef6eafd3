#!/usr/bin/env bash
# Shows how far a build has come, from the "[ 42%]" that starts make's lines (or Ninja's
# "[12/345]"), on one line it rewrites, and keeps the build's whole output in LOG.
# Usage: BUILD 2>&1 | show-build-progress.sh LOG
set -euo pipefail
log=$1
: >"$log"
shown=""
echo "Building the console (the first build takes a minute or two)..." >&2
while IFS= read -r line || [ -n "$line" ]; do
  printf '%s\n' "$line" >>"$log"
  if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
    now="${BASH_REMATCH[1]}%"
  elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
    now="$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))%"
  else
    continue
  fi
  [ "$now" = "$shown" ] && continue
  shown=$now
  printf '\rBuilding the console: %-4s' "$now" >&2
done
if [ -n "$shown" ]; then printf '\n' >&2; fi
