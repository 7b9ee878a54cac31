#!/usr/bin/env bash
# Runs the whole test suite of one build folder under a virtual X display
# (the GUI tests need a real X server with OpenGL) and prints a summary line.
set -uo pipefail
build_dir=${1:?build folder}
cd "$build_dir" || exit 2
log=$(mktemp)
# -noreset: the server otherwise resets whenever its last client leaves, and
# a test program connecting during that reset cannot open the display.
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
  ctest --output-on-failure --timeout 900 -j "${PEXA_TEST_JOBS:-2}" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
# ctest ends with "NN% tests passed, F tests failed out of T".
summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
if [ -n "$summary" ]; then
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
  echo "$((total - failed)) passed, $failed failed"
fi
rm -f "$log"
exit "$rc"
