#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for its share of a fixed budget.
# Every file kept under fuzz/regressions/<target>/ is replayed first.
set -euo pipefail
source "$(dirname "$0")/env.sh"
budget=${QXMOK_FUZZ_SECONDS:-180}
targets=()
for f in "$root"/fuzz/fuzz_*.cpp; do
  [ -e "$f" ] && targets+=("$(basename "$f" .cpp)")
done
if ((${#targets[@]} == 0)); then echo "no fuzz targets"; exit 0; fi
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQXMOK_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$root/build-fuzz" --target fuzzers -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0
share=$((budget / ${#targets[@]}))
((share > 5)) || share=5
# The targets run side by side, each for its whole share.
run_target() { # target
  local t=$1 bin="$root/build-fuzz/fuzz/$1" regress="$root/fuzz/regressions/$1" corpus
  if [ -d "$regress" ] && [ -n "$(ls -A "$regress")" ]; then
    "$bin" "$regress"/* >/dev/null 2>&1 || { echo "$t: regression input fails"; "$bin" "$regress"/*; return 1; }
  fi
  corpus=$(mktemp -d)
  [ -d "$root/fuzz/corpus/$t" ] && cp -r "$root/fuzz/corpus/$t/." "$corpus/"
  echo "$t: ${share}s"
  (cd "$corpus" && "$bin" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
     -artifact_prefix="$root/build-fuzz/$t-" "$corpus" 2>"$root/build-fuzz/$t.log") \
    || { tail -40 "$root/build-fuzz/$t.log"; echo "$t: crash (input kept in build-fuzz/)"; rm -rf "$corpus"; return 1; }
  rm -rf "$corpus"
}
failed=0
pids=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
