#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for a fixed time each, with its
# seeds and a corpus kept in the folder, a few at a time; fails when any target
# reports a finding (crash, sanitizer report, time-out, memory limit).
# Usage: fuzz/run.sh <fuzz-build-dir> <seconds> [parallel]
set -uo pipefail
dir=$(cd "$1" && pwd)/fuzz
seconds=$2
parallel=${3:-4}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

targets=()
for t in "$dir"/fuzz_*; do
  [ -x "$t" ] && [ -f "$t" ] && targets+=("$(basename "$t")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $dir" >&2; exit 1; }

run_one() {
  local t=$1
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t"
  "$dir/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "$dir/seeds/$t" >"$dir/$t.log" 2>&1
}

declare -A pids
failed=0
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  run_one "$t" &
  pids[$t]=$!
done
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(grep -a 'stat::number_of_executed_units' "$dir/$t.log" | awk '{print $2}')
    echo "$t: ${runs:-?} runs, no finding"
  else
    echo "$t: FINDING, see $dir/$t.log and $dir/findings/$t/" >&2
    grep -a -m1 -A12 'ERROR:\|broken promise\|deadly signal\|timeout' "$dir/$t.log" >&2
    failed=1
  fi
done
exit $failed
