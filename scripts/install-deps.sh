#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pexa need,
# and only those that are missing, so a second run does nothing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt application and OpenGL view
  qt6-base-dev libqt6opengl6-dev libglu1-mesa-dev qt6-l10n-tools qt6-tools-dev-tools
  # the button artwork (SVG) and the Korean and Chinese fonts of the texts and the guide
  qt6-svg-dev libqt6svg6 fonts-noto-cjk
  # GUI tests and `make run` without a display
  xvfb xauth libgl1-mesa-dri
  # the slicer engine behind our slicer bridge; admesh checks written STL files
  cura-engine admesh
  # STL fuzzing (scripts/fuzz-stl.sh) and regenerating res/ meshes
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
