#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs them
# one after another, FUZZ_SECONDS each (300 by default), then prints runs,
# seconds and result per target. Not part of the test suite.
#   scripts/fuzz.sh [target...]        targets: stl reply profile jobfile meshfile
#   FUZZ_SECONDS=60 scripts/fuzz.sh stl
# Memory: every allocation above 64 MB is a failure (inputs are at most
# 64 KiB, so nothing legitimate comes near it); leaks are failures too.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${FUZZ_WORK:-/tmp/pexa-fuzz}
seconds=${FUZZ_SECONDS:-300}
cxx=${CXX_FUZZ:-clang++}
targets=("$@")
((${#targets[@]})) || targets=(stl reply profile jobfile meshfile)

# The sources each target is built from, besides fuzz/<target>_fuzz.cpp.
sources() {
  case $1 in
    stl) echo app/geometry/StlFile.cpp app/geometry/StlIo.cpp app/geometry/StlReader.cpp \
              app/geometry/StlWriter.cpp ;;
    reply) echo driver/src/ReplyClassifier.cpp driver/src/DriverState.cpp ;;
    profile) echo app/prepare/Profile.cpp app/prepare/IniFile.cpp app/prepare/WorkFolder.cpp app/ui/UiText.cpp ;;
    jobfile) echo app/prepare/JobFile.cpp app/prepare/WorkFolder.cpp app/ui/UiText.cpp ;;
    meshfile) echo tools/slicer-bridge/VertexFile.cpp ;;
    *) return 1 ;;
  esac
}

# Seeds: the target's corpus in fuzz/corpus, and for STL the test files and
# the shipped meshes.
seed() {
  local corpus=$1 target=$2
  cp -n "$root/fuzz/corpus/$target"/* "$corpus/" 2>/dev/null || true
  if [ "$target" = stl ]; then
    cp -n "$root"/tests/data/geometry/*.stl "$root"/res/*.stl "$corpus/" 2>/dev/null || true
  fi
}

scratch_base=/dev/shm
[ -d "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
results=()
status=0
for target in "${targets[@]}"; do
  src=$(sources "$target") || { echo "unknown fuzz target: $target" >&2; exit 2; }
  dir="$work/$target"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  echo "== building $target"
  # shellcheck disable=SC2086
  if ! (cd "$root" && "$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -I"$root" -I"$root/driver/include" \
        "fuzz/${target}_fuzz.cpp" $src -o "$dir/${target}_fuzz"); then
    results+=("$target: build failed")
    status=1
    continue
  fi
  seed "$dir/corpus" "$target"
  dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  export PEXA_FUZZ_SCRATCH="$scratch_base/pexa-fuzz-$target-$$"
  echo "== running $target for $seconds s"
  start=$(date +%s)
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "./${target}_fuzz" corpus "${dict[@]}" -max_len=65536 -malloc_limit_mb=64 -rss_limit_mb=1024 \
       -max_total_time="$seconds" -artifact_prefix=artifacts/ -print_final_stats=1) 2>&1 |
    tee "$dir/last-run.log" | grep -E '^(#[0-9]+ +(INITED|DONE|pulse))|ERROR|SUMMARY|stat::'
  rc=${PIPESTATUS[0]}  # the fuzzer's own exit status (a crash is not 0)
  elapsed=$(($(date +%s) - start))
  rm -rf "$PEXA_FUZZ_SCRATCH"
  runs=$(grep -E '^stat::number_of_executed_units:' "$dir/last-run.log" | awk '{print $2}' | tail -n 1)
  if ((rc == 0)); then verdict=ok; else verdict="FAILED (exit $rc, see $dir/artifacts and $dir/last-run.log)"; status=1; fi
  results+=("$target: ${runs:-?} runs in ${elapsed} s: $verdict")
done
echo
echo "Fuzzing results:"
for line in "${results[@]}"; do echo "  $line"; done
exit "$status"
