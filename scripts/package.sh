#!/usr/bin/env bash
# Builds the Debian package torvan_<version>_<arch>.deb from the Release build (built once,
# then reused) installed under /usr, into build/package or the directory given.
# Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/package}
build=$root/build/release

"$root/scripts/build.sh" release >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
changelog_version=$(sed -n '1s/^torvan (\([^)]*\)).*/\1/p' "$root/packaging/changelog")
if [ "$changelog_version" != "$version" ]; then
  echo "packaging/changelog is of version $changelog_version, the sources of $version" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
stage=$out/torvan_${version}_$arch
rm -rf "$stage"
mkdir -p "$stage/DEBIAN"

DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
doc=$stage/usr/share/doc/torvan
install -D -m 644 "$root/packaging/copyright" "$doc/copyright"
gzip -9n -c "$root/packaging/changelog" >"$doc/changelog.gz"
gzip -9n "$doc/protocol.md" "$doc/journal.md" "$doc/control.md"  # as Debian keeps documentation of their size
gzip -9n "$stage"/usr/share/man/man1/*.1
find "$stage" -type d -exec chmod 755 {} +
find "$stage/usr" -type f -exec chmod 644 {} +
chmod 755 "$stage"/usr/bin/*

# The libraries the programs link against, as package dependencies.
shlibs=$(mktemp -d)
trap 'rm -rf "$shlibs"' EXIT
mkdir "$shlibs/debian"
printf 'Source: torvan\n\nPackage: torvan\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$stage"/usr/bin/* | sed -n 's/^shlibs:Depends=//p')
# The console replaces functions of FINAL CUT 0.8.0 with its own (app/input/library_replacements.h):
# another release may change them under it, so the package holds to the one it was written for.
finalcut_pin='libfinal0 (>= 0.8.0), libfinal0 (<< 0.8.1~)'
case "$depends" in
  *libfinal0*) depends=$(printf '%s' "$depends" | sed -E "s/libfinal0( \([^)]*\))?/$finalcut_pin/") ;;
  *) echo "the programs do not link against libfinal0: $depends" >&2; exit 1 ;;
esac

{
  sed -n '1,/^Description:/{/^Description:/!p}' "$root/packaging/control"
  echo "Version: $version"
  echo "Architecture: $arch"
  echo "Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)"
  echo "Depends: $depends"
  sed -n '/^Description:/,$p' "$root/packaging/control"
} >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k 2) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$stage" "$out/torvan_${version}_$arch.deb" >/dev/null
echo "$out/torvan_${version}_$arch.deb"
