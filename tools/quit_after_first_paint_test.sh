#!/usr/bin/env bash
# Checks that the planner told by BRAMBEL_QUIT_AFTER_FIRST_PAINT=1 starts with the example plan,
# shows its start (the splash included; the hint of the day would come after the first paint)
# and ends by itself after the main window's first paint with exit code 0, leaving the plan as it
# was; and that without the variable it keeps running. Arguments: the planner program, the
# example plan.
set -euo pipefail
planner="$1"
example="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$example" "$scratch/plan.tra"
run() {
  env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
    QT_QPA_PLATFORM=offscreen "$@" "$planner" "$scratch/plan.tra" >/dev/null 2>&1
}

code=0
run timeout 120 env BRAMBEL_QUIT_AFTER_FIRST_PAINT=1 || code=$?
[ "$code" -eq 0 ] || { echo "the planner did not end after its first paint (exit code $code)"; exit 1; }
cmp -s "$example" "$scratch/plan.tra" || { echo "the plan was changed"; exit 1; }

code=0
run timeout 5 env BRAMBEL_QUIT_AFTER_FIRST_PAINT=0 || code=$?
[ "$code" -eq 124 ] || { echo "the planner ended by itself without being told (exit code $code)"; exit 1; }
echo "the planner ends after its first paint only when told"
