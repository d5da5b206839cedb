#!/bin/sh
# Builds the scene loader's libFuzzer target with clang and runs a bounded campaign over the test
# fixtures. Exits non-zero when the fuzzer finds a crash, a sanitizer report or a failed assertion.
# Usage: tests/rube/fuzz/run.sh [seconds] (default 60); FUZZ_WORK sets the work directory.
set -eu

root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-60}
work=${FUZZ_WORK:-${TMPDIR:-/tmp}/rube-fuzz}
mkdir -p "$work/corpus" "$work/findings"
cp "$root"/tests/data/rube/*.json "$work/corpus/"

# Every finding is fatal except the one suppressed in ubsan.supp, which must stay recoverable to be
# suppressible.
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fsanitize-recover=pointer-overflow \
    -I"$root" "$root"/rube/*.cpp "$root"/tests/rube/fuzz/SceneLoaderFuzz.cpp \
    -lbox2d -o "$work/scene_loader_fuzz"

UBSAN_OPTIONS="suppressions=$root/tests/rube/fuzz/ubsan.supp:halt_on_error=1:print_stacktrace=1" \
"$work/scene_loader_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -dict="$root/tests/rube/fuzz/scene.dict" -artifact_prefix="$work/findings/" \
    "$work/corpus"
