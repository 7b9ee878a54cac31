#!/usr/bin/env bash
# Builds the STL fuzz target with clang (libFuzzer, ASan, UBSan) and runs it
# for a few minutes. Not part of the test suite.
#   scripts/fuzz-stl.sh [work folder]      FUZZ_SECONDS=180 by default
# Memory: every allocation above 64 MB is a failure (inputs are at most
# 64 KiB, so nothing legitimate comes near it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/pexa-fuzz-stl}
seconds=${FUZZ_SECONDS:-180}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$work/corpus" "$work/artifacts"

"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$root/fuzz/stl_fuzz.cpp" \
  "$root/app/geometry/StlFile.cpp" "$root/app/geometry/StlIo.cpp" \
  "$root/app/geometry/StlReader.cpp" "$root/app/geometry/StlWriter.cpp" \
  -o "$work/stl_fuzz"

# Seeds: the sample files of the tests and the shipped meshes.
cp -n "$root"/tests/data/geometry/*.stl "$root"/res/*.stl "$work/corpus/" 2>/dev/null || true

# Scratch files of each run on a memory file system when there is one.
scratch_base=/dev/shm
[ -d "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
export PEXA_FUZZ_SCRATCH="$scratch_base/pexa-stl-fuzz-$$"
trap 'rm -rf "$PEXA_FUZZ_SCRATCH"' EXIT

cd "$work"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
./stl_fuzz corpus -dict="$root/fuzz/stl.dict" -max_len=65536 -malloc_limit_mb=64 -rss_limit_mb=1024 \
  -max_total_time="$seconds" -artifact_prefix=artifacts/ -print_final_stats=1
