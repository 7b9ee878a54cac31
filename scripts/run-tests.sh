#!/usr/bin/env bash
# Runs the whole test suite of one build folder under a virtual X display
# (the GUI tests need a real X server with OpenGL) and ends with the line
# "N passed, N failed, N skipped". Skipped tests are listed with the reason
# they gave, so a missing tool cannot hide behind a passing run.
set -uo pipefail
build_dir=${1:?build folder}
cd "$build_dir" || exit 2
log=$(mktemp)
junit=$(mktemp)
trap 'rm -f "$log" "$junit"' EXIT
# -noreset: the server otherwise resets whenever its last client leaves, and
# a test program connecting during that reset cannot open the display.
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
  ctest --output-on-failure --timeout 900 -j "${PEXA_TEST_JOBS:-2}" --output-junit "$junit" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}

# ctest ends with "NN% tests passed, F tests failed out of T", then lists the
# tests that did not run (skipped or disabled: not failures) and the failed
# ones (a test whose program is missing is "Not Run" there, and failed).
summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
if [ -z "$summary" ]; then
  echo "no test summary from ctest" >&2
  exit "$((rc == 0 ? 2 : rc))"
fi
failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
skipped_names=$(awk '/^The following tests did not run:/ {on = 1; next}
                     on && /^[[:space:]]+[0-9]+ - / {print; next}
                     on {on = 0}' "$log")
skipped=0
disabled=0  # listed as not run, but not in ctest's total
if [ -n "$skipped_names" ]; then
  skipped=$(wc -l <<<"$skipped_names")
  disabled=$(grep -c '(Disabled)' <<<"$skipped_names")
fi

if ((skipped > 0)); then
  echo
  echo "Skipped tests and their reasons:"
  python3 - "$junit" <<'EOF'
import sys
import xml.etree.ElementTree as ET

for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    status = case.get("status")
    if status not in ("notrun", "disabled"):
        continue
    out = case.findtext("system-out") or ""
    if status == "disabled":
        reason = "disabled"
    else:
        skip = case.find("skipped")
        message = skip.get("message", "") if skip is not None else ""
        if message != "SKIP_REGULAR_EXPRESSION_MATCHED":
            continue  # a missing program: ctest counts it as failed
        # GoogleTest prints "file:line: Skipped", the reason, then "[  SKIPPED ]".
        lines, taking = [], False
        for line in out.splitlines():
            if line.endswith(": Skipped"):
                taking = True
                continue
            if line.startswith("[  SKIPPED ]"):
                taking = False
            elif taking and line.strip():
                lines.append(line.strip())
        reason = "; ".join(lines) or "no reason given"
    print(f"  {case.get('name')}: {reason}")
EOF
fi
echo "$((total - failed - (skipped - disabled))) passed, $failed failed, $skipped skipped"
exit "$rc"
