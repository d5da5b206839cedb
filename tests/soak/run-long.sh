#!/usr/bin/env bash
# The long soak: `tests/soak/run-long.sh [seconds] [seed]` (default one hour, seed 19). Builds the
# sanitizer configuration (address + undefined behaviour, leak checks at exit) and plays the game at
# random for that long; the summary lines ("soak: ...") go to stdout and the whole output to
# build-asan/soak-<seed>.log. Exits non-zero on any sanitizer report, leak or failed check.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-3600}
seed=${2:-19}

"$root/scripts/build" --sanitize soak_test
log="$root/build-asan/soak-$seed.log"
# A copy runs, so a rebuild during the hour does not pull the program from under it.
program="$root/build-asan/soak-$seed"
cp "$root/build-asan/tests/soak/soak_test" "$program"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=suppressions=$root/tests/ubsan.supp:print_stacktrace=1:halt_on_error=1
status=0
ZORVEL_SOAK_SECONDS=$seconds ZORVEL_SOAK_SEED=$seed "$program" >"$log" 2>&1 || status=$?
grep -E '^soak: |^\[  (PASSED|FAILED) |ERROR: |runtime error: ' "$log" || true
echo "exit status $status (full output: $log)"
exit "$status"
