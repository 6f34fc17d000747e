#!/usr/bin/env bash
# Installs what is missing, builds and runs every check CI makes: the layering of the
# sources, the test suite, the same suite under AddressSanitizer + UndefinedBehaviorSanitizer, the bounded fuzz run
# and a start of the real program under Xvfb.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

echo "== layering"
python3 "$root/scripts/layering.py"

echo "== build and test"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQXMOK_BENCH=ON
cmake --build "$root/build" -j "$jobs"
(cd "$root/build" && ctest -j "$jobs" --output-on-failure)

# The starts under Xvfb mostly wait on the program's windows: they run beside the sanitizer build
# and suite and the fuzz run, their account printed at the end.
smoke_log=$(mktemp)
bash "$root/scripts/smoke.sh" "$root/build/src/qxmok" >"$smoke_log" 2>&1 &
smoke=$!

echo "== sanitizer build and test"
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DQXMOK_SANITIZE=ON
cmake --build "$root/build-asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every test runs here but the envelope sweep's 288 combinations of sheet, queue and paper, which
# the plain suite runs: its test runs sanitized through the 32 of the envelopes-alone queue.
(cd "$root/build-asan" && ctest -j "$jobs" --output-on-failure -E '^EnvelopeSheets/')

echo "== fuzz"
fuzzed=0
bash "$root/scripts/fuzz.sh" || fuzzed=$?
started=0
wait "$smoke" || started=$?

echo "== program start under Xvfb"
cat "$smoke_log"
rm -f "$smoke_log"
((fuzzed == 0 && started == 0))
