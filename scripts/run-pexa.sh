#!/usr/bin/env bash
# Starts Pexa from a build folder with the printer simulator attached.
set -euo pipefail
build_dir=${1:?build folder}
exec "$build_dir/bin/Pexa" --simulator "${@:2}"
