#!/usr/bin/env bash
# Runs a test program as a user that file permissions hold for. Run by root (as CI is), it
# becomes the system user torvan-test, made when missing, and runs copies of the programs in
# a scratch folder of that user's own: the build tree may lie where the user cannot enter.
# Usage: run_unprivileged.sh [--console CONSOLE] PROGRAM ARGUMENT...
# A console copied goes to the scenarios through TORVAN_E2E_CONSOLE.
set -euo pipefail

console=
if [ "${1:-}" = --console ]; then
  console=$2
  shift 2
fi
program=$1
shift

if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi

user=torvan-test
# Tests run in parallel: one of them makes the user, the others wait for it.
exec 9<"$0"
flock 9
id -u "$user" >/dev/null 2>&1 ||
  useradd --system --user-group --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin "$user"
exec 9<&-

scratch=$(mktemp -d /tmp/torvan-unprivileged.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
cp "$program" "$scratch/"
copies=()
if [ -n "$console" ]; then
  cp "$console" "$scratch/"
  copies=(TORVAN_E2E_CONSOLE="$scratch/$(basename "$console")")
fi
chown -R "$user:$user" "$scratch"

cd "$scratch"
status=0
env HOME="$scratch" TMPDIR="$scratch/tmp" "${copies[@]}" \
  setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups \
  "$scratch/$(basename "$program")" "$@" || status=$?
exit "$status"
