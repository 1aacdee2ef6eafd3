#!/usr/bin/env bash
# The console's own fuzzer for longer than the test's short round: the sanitizer build of the
# console on a pseudo-terminal, seeded random keys, mouse reports, pastes, resizes and F6
# bursts against the virtual controller in each of its fault modes in turn. Prints a line a
# round and the figures at the end; a finding prints the round's inputs, the screen, what the
# sanitizers said, and how to run that round again alone. The log is kept in
# build/pty-fuzz.log.
#   fuzz/pty_fuzz.sh                      # 40 rounds of 200 inputs, seed 1
#   fuzz/pty_fuzz.sh 200 200 7            # rounds, inputs a round, seed
#   fuzz/pty_fuzz.sh 100 200 7 --modes silent,naking
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-40}
inputs=${2:-200}
seed=${3:-1}
shift $(($# < 3 ? $# : 3))
build="$root/build/test"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVAN_SANITIZE=ON \
  -DTORVAN_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target torvan pty_fuzz >/dev/null

"$build/tests/e2e/pty_fuzz" --seed "$seed" --rounds "$rounds" --inputs "$inputs" "$@" \
  | tee "$root/build/pty-fuzz.log"
