#!/usr/bin/env bash
# Runs the whole test suite of one build folder under a virtual X display
# (the GUI tests need a real X server with OpenGL) and prints a summary line.
set -uo pipefail
build_dir=${1:?build folder}
cd "$build_dir" || exit 2
log=$(mktemp)
xvfb-run -a -s "-screen 0 1600x1200x24" \
  ctest --output-on-failure --timeout 900 -j "${PEXA_TEST_JOBS:-2}" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed' "$log")
failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*|^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Exception|Timeout)' "$log")
rm -f "$log"
echo "$passed passed, $failed failed"
exit "$rc"
