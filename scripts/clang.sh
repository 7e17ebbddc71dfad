#!/usr/bin/env bash
# Builds everything (program, tools, tests, benchmarks) with Clang, without sanitizers,
# and runs the tests, so that the code keeps building with both compilers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="${VARNLEY_CLANG_BUILD:-$root/build/clang}"
jobs="${VARNLEY_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DVARNLEY_SANITIZE=OFF -DVARNLEY_TESTS=ON -DVARNLEY_TOOLS=ON -DVARNLEY_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
