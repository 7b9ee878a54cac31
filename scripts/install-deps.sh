#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pexa need,
# and only those that are missing, then puts the slicer engine's printer
# definitions into the user's cache folder once. A second run does nothing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt application and OpenGL view
  qt6-base-dev libqt6opengl6-dev libglu1-mesa-dev qt6-l10n-tools qt6-tools-dev-tools
  # the button artwork (SVG) and the Korean and Chinese fonts of the texts and the guide
  qt6-svg-dev libqt6svg6 fonts-noto-cjk
  # GUI tests and `make run` without a display; a private bus for the power test
  xvfb xauth libgl1-mesa-dri dbus-daemon
  # the end-to-end test drives the window over the accessibility bus
  at-spi2-core python3-pyatspi
  # the slicer engine behind our slicer bridge; admesh checks written STL files
  cura-engine admesh
  # make package: Debian tools and the checks of the package's desktop files
  dpkg-dev fakeroot lintian desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl
  # fuzzing (scripts/fuzz.sh) and regenerating res/ meshes
  clang libclang-rt-14-dev python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The slicer definitions, outside every build tree: configuring only looks
# for them (the build's PEXA_CURA_DEFINITIONS_DIR defaults to this folder).
definitions="${XDG_CACHE_HOME:-$HOME/.cache}/pexa/cura-definitions"
if ! bash "$(dirname "$0")/fetch-slicer-definitions.sh" "$definitions"; then
  echo "warning: the slicer definitions could not be fetched into $definitions;" \
       "slicing and its tests fail until this script succeeds" >&2
fi
