#!/usr/bin/env bash
# Puts the slicer engine's printer definitions into a folder: downloads
# Debian's cura package (never installs it) and extracts only the
# definition and extruder files. Does nothing when they are already there.
# Usage: fetch-slicer-definitions.sh <target folder>
set -euo pipefail
target=$(realpath -m "${1:?target folder}")
if [ -f "$target/fdmprinter.def.json" ] && [ -f "$target/fdmextruder.def.json" ]; then
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get download cura >/dev/null 2>&1; then
  # A fresh machine may not have read the package lists yet.
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq >/dev/null 2>&1 || true
  apt-get download cura >/dev/null 2>&1 || { echo "apt-get download cura failed" >&2; exit 1; }
fi
deb=$(ls cura_*.deb | head -n 1)
dpkg-deb --fsys-tarfile "$deb" |
  tar -x --wildcards './usr/share/cura/resources/definitions/*.def.json' \
                     './usr/share/cura/resources/extruders/*.def.json'
# Printer and extruder definitions share one folder, where the engine
# looks for the extruders a printer names.
mkdir -p "$(dirname "$target")" "$target.part"
cp usr/share/cura/resources/definitions/*.def.json usr/share/cura/resources/extruders/*.def.json "$target.part/"
rm -rf "$target"
mv "$target.part" "$target"
echo "Slicer definitions extracted to $target"
