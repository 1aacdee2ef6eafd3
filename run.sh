#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the console against the virtual controller,
# which stands in for the real one as COM1. The console keeps its files (torvan.cfg,
# torvan.stp, projects) in the working directory: the first argument, else
# $TORVAN_WORKDIR, else ~/torvan-work.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
# The build shows how far it has come; its log is shown only when it fails.
mkdir -p "$root/build"
log="$root/build/release-build.log"
if ! "$root/scripts/build.sh" release 2>&1 | "$root/scripts/show-build-progress.sh" "$log"; then
  tail -n 40 "$log" >&2
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi

workdir=${1:-${TORVAN_WORKDIR:-$HOME/torvan-work}}
mkdir -p "$workdir"
workdir=$(cd "$workdir" && pwd)
# The help window (F1) reads torvan.hlp from the working directory.
[ -e "$workdir/torvan.hlp" ] || cp "$root/docs/torvan.hlp" "$workdir/torvan.hlp"

# The virtual controller's log of every frame it received is kept for after the run.
simlog="$root/build/torvan-sim.log"
tmp=$(mktemp -d)
"$root/build/release/sim/torvan-sim" --verbose --link "$tmp/controller" >"$tmp/device" 2>"$simlog" &
sim=$!
cleanup() {
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -L "$tmp/controller" ] && break; sleep 0.1; done
[ -L "$tmp/controller" ] || { echo "The virtual controller did not start:" >&2; cat "$simlog" >&2; exit 1; }

line="Virtual controller on $(cat "$tmp/device"), as COM1. Working directory: $workdir"
echo "$line"
sleep 1
cd "$workdir"
status=0
TORVAN_COM1="$tmp/controller" "$root/build/release/app/torvan" || status=$?
# The console's screen has covered what stood before it.
echo "$line"
echo "The virtual controller's log of the line: $simlog"
exit "$status"
