#!/usr/bin/env bash
# The fuzz targets that read their file in a scratch directory, started elsewhere with a
# relative corpus folder: they read its seeds and add what they find to it.
#   check_relative_paths.sh SOURCE_ROOT BUILD_DIR
set -euo pipefail
root=$1
build=$2
if ! command -v clang++ >/dev/null 2>&1; then
  echo "No clang++: the fuzz targets cannot be built."
  exit 77
fi
CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target fuzz_config_file fuzz_settings_file >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in config_file settings_file; do
  mkdir -p "$work/$target/corpus"
  cp "$root/fuzz/corpus/$target/"* "$work/$target/corpus/"
  seeds=$(ls "$work/$target/corpus" | wc -l)
  cd "$work/$target"
  if ! "$build/fuzz_$target" -runs=300 corpus >log 2>&1; then
    echo "fuzz_$target failed:" >&2
    tail -n 20 log >&2
    status=1
    continue
  fi
  grown=$(ls corpus | wc -l)
  if [ "$grown" -le "$seeds" ]; then
    echo "fuzz_$target: the corpus did not grow beyond its $seeds seeds" >&2
    tail -n 20 log >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "Both targets read and grew a relative corpus."
exit "$status"
