#!/usr/bin/env bash
# Checks tools/run.sh without building anything: it runs a copy of the script in a scratch tree
# whose install, cmake and planner are stand-ins that record what they were given.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/repo/tools" "$scratch/repo/build-release/bin/data/examples" "$scratch/fake" "$scratch/caller/plans"
cp "$here/run.sh" "$scratch/repo/tools/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$scratch/repo/tools/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$scratch/fake/cmake"
# The planner records its folder and whether each argument names a file it can see.
cat >"$scratch/repo/build-release/bin/track" <<'PLANNER'
#!/bin/sh
pwd >"$RUN_TEST_LOG"
for a in "$@"; do
  if [ -f "$a" ]; then echo "found $a"; else echo "missing $a"; fi
done >>"$RUN_TEST_LOG"
PLANNER
chmod +x "$scratch/repo/tools/"*.sh "$scratch/fake/cmake" "$scratch/repo/build-release/bin/track"
touch "$scratch/caller/plans/oval.tra" "$scratch/repo/build-release/bin/data/examples/beispiel.tra"

fail() { echo "run.sh: $1"; cat "$RUN_TEST_LOG"; exit 1; }
export RUN_TEST_LOG="$scratch/log"

# A plan named relative to the caller's folder reaches the planner as a file it finds.
(cd "$scratch/caller" && PATH="$scratch/fake:$PATH" "$scratch/repo/tools/run.sh" plans/oval.tra)
[ "$(sed -n 1p "$RUN_TEST_LOG")" = "$scratch/caller" ] || fail "the planner does not start in the caller's folder"
[ "$(sed -n 2p "$RUN_TEST_LOG")" = "found plans/oval.tra" ] || fail "a relative plan path is not found"

# Without arguments the example plan opens, from wherever the script was called.
(cd "$scratch/caller" && PATH="$scratch/fake:$PATH" "$scratch/repo/tools/run.sh")
grep -q "^found .*/beispiel.tra$" "$RUN_TEST_LOG" || fail "the example plan is not opened"
echo "run.sh keeps the caller's folder"
