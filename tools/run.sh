#!/usr/bin/env bash
# Installs what is missing, builds the programs in build-release/ and starts the planner.
# Arguments go to the planner; without any it opens the shipped example plan. Plans named with a
# relative path are found from the folder this script was called in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

(
  cd "$root"
  tools/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release
)
planner="$root/build-release/bin/track"
if [ ! -x "$planner" ]; then
  echo "Built. The planner program is not part of this build yet, so nothing can be started."
  exit 0
fi
if [ $# -eq 0 ] && [ -f "$root/build-release/bin/data/examples/beispiel.tra" ]; then
  set -- "$root/build-release/bin/data/examples/beispiel.tra"
fi
exec "$planner" "$@"
