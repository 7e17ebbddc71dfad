#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then builds everything with Clang as well and runs the tests there (scripts/clang.sh).
# VARNLEY_SKIP_CLANG=1 leaves the Clang build out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="${VARNLEY_TEST_BUILD:-$root/build/asan}"
jobs="${VARNLEY_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNLEY_SANITIZE=ON -DVARNLEY_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
[ "${VARNLEY_SKIP_CLANG:-0}" = 1 ] || bash "$root/scripts/clang.sh" "$@"
