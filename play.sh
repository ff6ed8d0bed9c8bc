#!/usr/bin/env bash
# Builds Quarrytod if needed and starts it in its run directory. Any arguments go
# to the game (for example /L05, /A, /? or --scale 3).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/tools/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target quarrytod rundir >/dev/null
cd "$here/build/run"
exec ./quarrytod "$@"
