#!/usr/bin/env bash
# scripts/check-layers.sh on trees of one file each: its verdict on every include below.
set -euo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | the include it holds | what the check says
cases=(
  'serial/a.cpp|#include "data/step_table.h"|pass'
  'os/a.cpp|#include <string>|pass'
  'data/a.cpp|#include "serial/trace.h"|fail'
  'serial/a.cpp|#include "trace.h"|fail'
  'tests/e2e/a_test.cpp|#include "controller_console.h"|fail'
  'tests/e2e/a_test.cpp|#include "tests/e2e/controller_console.h"|pass'
  'sim/a.cpp|#include "os/wire.h"|pass'
  'sim/a.cpp|#include "os/clock.h"|pass'
  'sim/a.cpp|#include "serial/serial_port.h"|fail'
  'sim/a.cpp|#include "os/serial_device.h"|fail'
  'fuzz/a.cpp|#include "data/project_text.h"|pass'
  'fuzz/a.cpp|#include "help/help_layout.h"|pass'
  'fuzz/a.cpp|#include "app/console_app.h"|fail'
  'fuzz/a.cpp|#include "os/clock.h"|fail'
  'help/a.cpp|#include "ui/console_dialog.h"|pass'
  'help/a.cpp|#include "app/console_app.h"|fail'
  'ui/a.cpp|#include "help/help_window.h"|fail'
  'app/a.cpp|#include "help/open_help.h"|pass'
  'ui/a.cpp|#include "serial/trace.h"|fail'
  'serial/a.cpp|#include "ui/commands.h"|fail'
  'ui/a.cpp|#include "data/message_width.h"|pass'
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  tree=$(mktemp -d "$work/tree.XXXX")
  mkdir -p "$tree/scripts" "$tree/$(dirname "$file")"
  cp "$source_root/scripts/check-layers.sh" "$tree/scripts/"
  printf '%s\n' "$include" >"$tree/$file"
  git -C "$tree" init -q
  git -C "$tree" add -A
  verdict=fail
  "$tree/scripts/check-layers.sh" >"$tree/out" 2>&1 && verdict=pass
  if [ "$verdict" != "$expected" ]; then
    echo "FAILED: $file with $include: expected $expected, got $verdict" >&2
    cat "$tree/out" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "${#cases[@]} trees judged as expected."
exit "$failures"
