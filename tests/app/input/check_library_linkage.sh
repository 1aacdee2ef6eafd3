#!/bin/sh
# The console replaces functions of the screen library with its own definitions, which the
# library takes only where it calls them through its procedure linkage table (the header
# app/input/library_replacements.h says why and what each one is for). Fails with the
# reason when the libfinal the program loads calls one of them inside itself, or when the
# program and the header's list disagree.
# Usage: check_library_linkage.sh PROGRAM HEADER [LIBRARY], LIBRARY being by default the
# libfinal that PROGRAM loads.
set -u
program=$1
header=$2
library=${3:-$(ldd "$program" | awk '$1 ~ /^libfinal\.so/ { print $3 }')}
if [ -z "$library" ] || [ ! -r "$library" ]; then
  echo "$program loads no libfinal"
  exit 1
fi
library=$(readlink -f "$library")
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
readable() { echo "$1" | c++filt; }

listed=$(grep -o '"_ZN[K]*8finalcut[A-Za-z0-9_]*"' "$header" | tr -d '"' | sort -u)
# The program's own definitions of the library's functions; those of the library's inline
# functions that the program made for itself are weak.
defined=$(readelf -W --dyn-syms "$program" |
  awk '$4 == "FUNC" && $5 == "GLOBAL" && $7 != "UND" && $8 ~ /^_ZNK?8finalcut/ { sub(/@.*/, "", $8); print $8 }' |
  sort -u)
slots=$(readelf -W -r "$library" | awk '$3 ~ /JUMP_SLOT$/ { sub(/@.*/, "", $5); print $5 }' | sort -u)

[ -n "$listed" ] || fail "$header lists no function of the library"
for symbol in $defined; do
  printf '%s\n' "$listed" | grep -qxF "$symbol" ||
    fail "the program replaces $(readable "$symbol"), which $header does not list"
done
for symbol in $listed; do
  printf '%s\n' "$defined" | grep -qxF "$symbol" ||
    fail "$header lists $(readable "$symbol"), which the program does not define"
  printf '%s\n' "$slots" | grep -qxF "$symbol" ||
    fail "$library has no linkage table entry for $(readable "$symbol"): its calls stay inside it and never reach the console's definition"
done
[ "$failures" -eq 0 ] &&
  echo "$library calls each of the $(echo "$listed" | wc -l) functions the console replaces through its linkage table."
exit $((failures > 0))
