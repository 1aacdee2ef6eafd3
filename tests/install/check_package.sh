#!/bin/sh
# The Debian package as apt-get would install it: the two programs, their manual pages, the
# help file, the copyright file and the protocol's description in their places, programs
# that run from a tree unpacked with dpkg -x, and no error from lintian.
# Usage: check_package.sh PACKAGE.deb SOURCE_DIR
set -u
deb=$1
source=$2
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

version=$(dpkg-deb -f "$deb" Version) || { echo "$deb is no Debian package"; exit 1; }
[ "$(basename "$deb")" = "torvan_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] ||
  fail "$deb is not named torvan_<version>_<arch>.deb"
[ "$(dpkg-deb -f "$deb" Package)" = torvan ] || fail "the package is not named torvan"
dpkg-deb -f "$deb" Depends | grep -q libfinal || fail "the package does not depend on FINAL CUT"
# The release of FINAL CUT the console's replacements of its functions were written for,
# bounded on both sides, and the one installed here among them.
pins=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -n 's/^ *libfinal0 (\([<>=]*\) \([^)]*\))$/\1 \2/p')
printf '%s\n' "$pins" | grep -q '^<<' || fail "the package sets no upper bound on libfinal0"
installed=$(dpkg-query -W -f '${Version}' libfinal0 2>/dev/null)
printf '%s\n' "$pins" | while read -r relation version; do
  [ -z "$relation" ] || dpkg --compare-versions "$installed" "$relation" "$version" ||
    echo "the package's libfinal0 ($relation $version) excludes the installed $installed"
done | grep . && fail "the package's libfinal0 bounds exclude the library it was tested with"

contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $NF }')
for entry in "-rwxr-xr-x ./usr/bin/torvan" "-rwxr-xr-x ./usr/bin/torvan-sim" \
  "-rw-r--r-- ./usr/share/man/man1/torvan.1.gz" "-rw-r--r-- ./usr/share/man/man1/torvan-sim.1.gz" \
  "-rw-r--r-- ./usr/share/torvan/torvan.hlp" "-rw-r--r-- ./usr/share/doc/torvan/copyright" \
  "-rw-r--r-- ./usr/share/doc/torvan/protocol.md.gz" \
  "-rw-r--r-- ./usr/share/doc/torvan/journal.md.gz" \
  "-rw-r--r-- ./usr/share/doc/torvan/control.md.gz"; do
  printf '%s\n' "$contents" | grep -qxF -e "$entry" || fail "the package has no $entry"
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg -x "$deb" "$tree"
for program in torvan torvan-sim; do
  got=$("$tree/usr/bin/$program" --version 2>&1)
  [ "$got" = "$program $version" ] || fail "the unpacked $program --version says \"$got\""
done
cmp -s "$source/docs/torvan.hlp" "$tree/usr/share/torvan/torvan.hlp" || fail "another torvan.hlp"
cmp -s "$source/packaging/copyright" "$tree/usr/share/doc/torvan/copyright" ||
  fail "another copyright file"
for doc in protocol.md journal.md control.md; do
  gzip -dc "$tree/usr/share/doc/torvan/$doc.gz" | cmp -s "$source/docs/$doc" - || fail "another $doc"
done

report=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian reports errors:"
[ -z "$report" ] || printf '%s\n' "$report"
[ "$failures" -eq 0 ] && echo "$(basename "$deb") is complete and lintian reports no error."
exit $((failures > 0))
