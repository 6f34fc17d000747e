#!/usr/bin/env bash
# Runs every benchmark of build/bench/ under a memory limit and a time limit, so that one that
# does not end or grows without bound is reported instead of taking the machine. Arguments go
# to each benchmark (e.g. --benchmark_repetitions=5); QXMOK_BENCH_MEMORY (bytes of address
# space) and QXMOK_BENCH_SECONDS change the limits.
set -uo pipefail
source "$(dirname "$0")/env.sh"
memory=${QXMOK_BENCH_MEMORY:-6000000000}
seconds=${QXMOK_BENCH_SECONDS:-900}
failed=()
for bin in "$root"/build/bench/bench_*; do
  [[ -f $bin && -x $bin ]] || continue
  name=$(basename "$bin")
  echo "== $name"
  log=$(mktemp)
  timeout "$seconds" prlimit --as="$memory" "$bin" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if ((status != 0)) || grep -q "ERROR OCCURRED" "$log"; then failed+=("$name (exit $status)"); fi
  rm -f "$log"
done
if ((${#failed[@]})); then
  printf 'did not end well: %s\n' "${failed[@]}"
  exit 1
fi
