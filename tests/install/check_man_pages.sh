#!/bin/sh
# The manual pages as man shows them: no warning from the formatter, the sections a user
# looks for, and every option and variable the program's own --help names.
# Usage: check_man_pages.sh DOCS_DIR TORVAN TORVAN_SIM
set -u
docs=$1
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

check_page() {
  page=$docs/$1.1
  program=$2
  warnings=$(groff -ww -b -z -man -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || fail "$1.1 is not clean: $warnings"
  text=$(groff -man -Tascii -P-c -P-b -P-o -P-u "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    printf '%s\n' "$text" | grep -q "^$section\$" || fail "$1.1 has no $section section"
  done
  printf '%s\n' "$text" | sed -n '/^SEE ALSO$/,$p' | grep -q "/usr/share/doc/torvan/protocol.md" ||
    fail "$1.1 does not name protocol.md under SEE ALSO"
  for word in $("$program" --help | grep -o -e '--[a-z-]*' -e 'TORVAN_[A-Z0-9]*' -e 'NO_COLOR' | sort -u); do
    printf '%s\n' "$text" | grep -q -e "$word" || fail "$1.1 does not mention $word"
  done
}

check_page torvan "$2"
check_page torvan-sim "$3"
for variable in TORVAN_COM1 TORVAN_COM4 TORVAN_TRACE TORVAN_JOYSTICK NO_COLOR torvan.stp torvan.cfg torvan.hlp dialout; do
  groff -man -Tascii -P-c -P-b -P-o -P-u "$docs/torvan.1" 2>/dev/null | grep -q "$variable" ||
    fail "torvan.1 does not mention $variable"
done
[ "$failures" -eq 0 ] && echo "Both manual pages are clean and complete."
exit $((failures > 0))
