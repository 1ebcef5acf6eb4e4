#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for the given number of
# seconds (default 60) on its corpus and the seeds in fuzz/seeds: tools/fuzz.sh [seconds] [target ...]
# BRAMBEL_FUZZ_JOBS=n runs n targets at a time (default 1). Each target reports its executions and
# coverage; a crash, leak or sanitizer report is a FINDING (exit status 1).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
jobs=${BRAMBEL_FUZZ_JOBS:-1}
tools/install-deps.sh
if ! command -v clang++ >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq clang libclang-rt-dev >/dev/null
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in build-fuzz/fuzz/*; do [ -f "$t" ] && [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi
# Leaks inside system libraries are not ours; every other leak is a finding.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

run_one() {
  local t=$1 corpus=build-fuzz/corpus/$1 seeds=()
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$t" ] && seeds=("fuzz/seeds/$t")
  if "build-fuzz/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/$t-" "$corpus" "${seeds[@]}" >/dev/null 2>"build-fuzz/$t.log"; then
    local runs cov ft
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$t.log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "build-fuzz/$t.log" | tail -n 1)
    ft=$(grep -o 'ft: [0-9]*' "build-fuzz/$t.log" | tail -n 1)
    echo "== $t (${seconds}s): ${runs:-?} executions, ${cov:-cov: ?}, ${ft:-ft: ?}"
  else
    echo "== $t (${seconds}s): FINDING, see build-fuzz/$t.log"
    return 1
  fi
}

status=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
exit $status
