#!/usr/bin/env bash
# What CI runs: installs what is missing, checks that every tracked C++ file is laid out as
# clang-format lays it out, then builds and runs every test twice: in the sanitizer build
# (build/) and in the optimised build with warnings as errors (build-release/).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

echo "== format"
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

echo "== sanitizer build"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== release build"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs" --timeout 300
