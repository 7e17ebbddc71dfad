#!/usr/bin/env bash
# Builds the program (Release) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNLEY_TESTS=OFF -DVARNLEY_TOOLS=OFF >/dev/null
cmake --build "$build" --target varnley
exec "$build/app/varnley" "$@"
