#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, or those named as arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNLEY_TESTS=OFF -DVARNLEY_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(cd "$build/bench" && ls *_bench 2>/dev/null))
for b in "${names[@]}"; do
  echo "== $b"
  "$build/bench/$b" --benchmark_min_time=0.2
done
