#!/usr/bin/env bash
# Starts Pexa from a build folder with the printer simulator attached.
# Without a display (a server, a container) it runs on a virtual one; pass
# e.g. --screenshot shot.png --quit-after-screenshot to see what it showed.
set -euo pipefail
build_dir=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# The sample model is taken from res/ under the current folder.
cd "$root"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/bin/Pexa" --simulator "${@:2}"
fi
exec "$build_dir/bin/Pexa" --simulator "${@:2}"
