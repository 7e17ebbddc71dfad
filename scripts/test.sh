#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then builds everything again with Clang (program, tools, tests, benchmarks; no
# sanitizers) and runs the tests there, so that the code keeps building with both
# compilers. VARNLEY_SKIP_CLANG=1 leaves the Clang half out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
jobs="${VARNLEY_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest_args=("$@")

# build_and_test <build folder> <cmake options...>
build_and_test() {
  local build=$1
  shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNLEY_TESTS=ON "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "${ctest_args[@]}"
}

build_and_test "${VARNLEY_TEST_BUILD:-$root/build/asan}" -DVARNLEY_SANITIZE=ON
if [ "${VARNLEY_SKIP_CLANG:-0}" != 1 ]; then
  build_and_test "${VARNLEY_CLANG_BUILD:-$root/build/clang}" -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVARNLEY_SANITIZE=OFF -DVARNLEY_BENCH=ON
fi
