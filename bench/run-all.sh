#!/usr/bin/env bash
# Runs every benchmark of a build folder, one after another (they measure
# time, so never in parallel). GUI benchmarks run under a virtual display.
set -uo pipefail
build_dir=${1:?build folder}
bin="$build_dir/bin"
status=0
run() {
  echo "== $*"
  "$@" || status=1
  echo
}
# Benchmarks, one line each: run "$bin/<program>" [args]   (GUI ones: run xvfb-run -a "$bin/<program>")
run "$bin/stl_binary_load"
run "$bin/stl_ascii_load"
run "$bin/open_flow"
run "$bin/undo_memory"
run "$bin/driver_stream"
run "$bin/driver_load"
run "$bin/driver_comstate"
run xvfb-run -a "$bin/view_render"
run "$bin/slicer_bridge_overhead"
run "$bin/slicer_smart_orient"
run "$bin/sim_stream_decode"

exit "$status"
