#!/bin/sh
# cmake --install into a fresh prefix, as the README gives it: the two programs, their
# manual pages, the help file, the protocol's description, the journal's format and the
# control socket's commands, and programs that run from there.
# Usage: check_install_tree.sh BUILD_DIR PREFIX VERSION SOURCE_DIR
set -u
build=$1
prefix=$2
version=$3
source=$4
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
for program in torvan torvan-sim; do
  [ -x "$prefix/bin/$program" ] || fail "no $prefix/bin/$program"
  [ -f "$prefix/share/man/man1/$program.1" ] || fail "no manual page $program.1"
  got=$("$prefix/bin/$program" --version)
  [ "$got" = "$program $version" ] || fail "$program --version says \"$got\""
done
cmp -s "$source/docs/torvan.hlp" "$prefix/share/torvan/torvan.hlp" || fail "no share/torvan/torvan.hlp"
for doc in protocol.md journal.md control.md; do
  cmp -s "$source/docs/$doc" "$prefix/share/doc/torvan/$doc" || fail "no share/doc/torvan/$doc"
done
[ "$failures" -eq 0 ] && echo "Installed under $prefix."
exit $((failures > 0))
