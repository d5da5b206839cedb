#!/bin/sh
# Builds the loaders' libFuzzer program with clang (address + undefined sanitizers) and runs a
# campaign on each target over its seeds (tests/fuzz/<target>.seeds) and past findings
# (tests/data/fuzz/<target>/), with the target's dictionary (tests/fuzz/<target>.dict) when there is
# one. Exits non-zero when any target finds a crash, a sanitizer report or a broken promise; the
# input is left in $FUZZ_WORK/findings/<target>/. A line per target goes to $FUZZ_WORK/summary.txt.
# Usage: tests/fuzz/run.sh [seconds per target] [target...]  (default 60 s, every target)
#   FUZZ_RUNS=N runs each target for N executions instead of a time.
#   FUZZ_WORK sets the work directory for corpora, findings and logs (default: $TMPDIR/zorvel-fuzz).
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
work=${FUZZ_WORK:-${TMPDIR:-/tmp}/zorvel-fuzz}
targets=${*:-plist spritesheet bmfont particles physicseditor rube armature layout inputscript settings picture}

# The clang sanitizer build of the whole suite (scripts/test --clang-sanitize) holds the program too.
"$root/scripts/build" --clang-sanitize zorvel_fuzz
program="$root/build-clang/tests/fuzz/zorvel_fuzz"

# Copies the files a seed line names ("folder/*suffix" or one file) into a corpus folder.
seed() {
    case "$1" in
    */\**) find "$root/${1%%/\**}" -type f -name "*${1#*/\*}" -exec cp {} "$2/" \; ;;
    *) cp "$root/$1" "$2/" ;;
    esac
}

mkdir -p "$work"
: >"$work/summary.txt"
status=0
for target in $targets; do
    corpus="$work/corpus/$target"
    findings="$work/findings/$target"
    mkdir -p "$corpus" "$findings"
    grep -v '^#' "$root/tests/fuzz/$target.seeds" | while read -r line; do seed "$line" "$corpus"; done
    if [ -d "$root/tests/data/fuzz/$target" ]; then cp "$root/tests/data/fuzz/$target"/* "$corpus/"; fi
    dict=""
    if [ -f "$root/tests/fuzz/$target.dict" ]; then dict="-dict=$root/tests/fuzz/$target.dict"; fi
    if [ -n "${FUZZ_RUNS:-}" ]; then limit="-runs=$FUZZ_RUNS"; else limit="-max_total_time=$seconds"; fi
    echo "== fuzzing $target"
    result=0
    # The file-reading targets write a scratch file per input, and saves are fsynced: keep them in memory.
    TMPDIR=${FUZZ_SCRATCH:-/dev/shm} ZORVEL_FUZZ_TARGET=$target ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS="suppressions=$root/tests/ubsan.supp:halt_on_error=1:print_stacktrace=1" \
        "$program" "$limit" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $dict \
        -artifact_prefix="$findings/" "$corpus" >"$work/$target.log" 2>&1 || result=$?
    runs=$(sed -n "s/^stat::number_of_executed_units: *//p" "$work/$target.log" | tail -n 1)
    found=$(find "$findings" -type f | wc -l)
    echo "$target runs=${runs:-?} findings=$found exit=$result" | tee -a "$work/summary.txt"
    if [ "$result" -ne 0 ]; then tail -n 40 "$work/$target.log"; status=1; fi
done
exit "$status"
