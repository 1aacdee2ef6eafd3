#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60), or only the
# targets named; prints the runs each one made. A crash stops the script with the input
# that caused it in build/fuzz/findings/. The corpora grow in build/fuzz/corpus/, seeded
# from fuzz/corpus/, so a longer run goes on where the last one ended.
#   fuzz/run.sh 600                      # every target for ten minutes
#   fuzz/run.sh 60 project_same_time     # one of them
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(project_same_time project_different_time config_file settings_file help_text help_compiled control_line journal_reader)
build="$root/build/fuzz"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

CXX=${CXX:-clang++} cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

mkdir -p "$build/findings"
printf '%-24s %8s %12s\n' target seconds runs
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  [ "$target" = help_text ] && cp "$root/docs/torvan.hlp" "$corpus/shipped.hlp"  # the program's own
  log="$build/$target.log"
  status=0
  # One process, no forks: the scratch directory of a settings or config run is its own.
  "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" -rss_limit_mb=1024 \
    "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  printf '%-24s %8s %12s\n' "$target" "$seconds" "${runs:-?}"
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target failed (exit $status); see $log and build/fuzz/findings/" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
done
