#!/usr/bin/env bash
# Builds the Debian package (pexa_<version>_<arch>.deb) into the project
# folder from a release build of its own with Debian's hardening flags, then
# checks it with lintian.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DPEXA_BUILD_TESTS=OFF -DPEXA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/pexa_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/pexa_*.deb)
rm -f "$root"/pexa_*.deb
cp "$deb" "$root/"
echo "Package: $root/$(basename "$deb")"

if command -v lintian >/dev/null; then
  echo "lintian:"
  lintian --info "$root/$(basename "$deb")" | tee "$build/lintian.txt" || true
  if grep -q '^E:' "$build/lintian.txt"; then
    echo "lintian reports errors" >&2
    exit 1
  fi
fi
