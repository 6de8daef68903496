#!/usr/bin/env bash
# Builds the Debian package (build-package/korvane_<version>_amd64.deb) with
# Debian's own compiler and linker flags, checks it with lintian (errors fail,
# warnings are shown) and prints the package's path last.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-package"
"$root/scripts/setup.sh"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None -DKORVANE_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$out" -j2
rm -f "$out"/korvane_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/korvane_*_amd64.deb)

status=0
tags=$(lintian --fail-on error "$deb" 2>&1) || status=$?
printf '%s\n' "$tags" | grep -v "running with root privileges" >&2 || true
[ "$status" = 0 ] || { echo "lintian found errors in $deb" >&2; exit 1; }
echo "$deb"
