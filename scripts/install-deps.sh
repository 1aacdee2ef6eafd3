#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing.
set -euo pipefail

# clang and its runtime libraries build the fuzz targets; clang-tidy checks the sources;
# groff checks the manual pages; dpkg-dev and lintian build and check the Debian package;
# passwd and util-linux let root run the permission tests as a user of their own;
# faketime steps the wall clock under the console in a scenario; ncurses-term describes the
# monochrome Linux console (linux-m) that a test runs the console on.
packages=(build-essential cmake pkg-config clang-format clang clang-tidy libclang-rt-dev libfinal-dev libgpm-dev libvterm-dev libgtest-dev groff-base dpkg-dev lintian passwd util-linux faketime ncurses-term)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
