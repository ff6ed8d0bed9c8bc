#!/usr/bin/env bash
# Finds a winning key timeline for each level of the set with qtod_levelsolve and
# keeps it as that level's proof in tests/level/proofs/. A level designer runs this
# after changing a level; CI replays the proofs with the real program.
# Usage: tools/levelsolve/prove_levels.sh BUILD_DIR [NN ...]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:?usage: prove_levels.sh BUILD_DIR [NN ...]}"
shift
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(00 01 02 03 04 05 06 07 08 09 10 11 12 13 14)
solver="$build/qtod_levelsolve"
out="$here/tests/level/proofs"
mkdir -p "$out"
# The solver tries its weights in turn (several at once); the first that wins counts.
for n in "${levels[@]}"; do
  if ! "$solver" --dir "$build/run" --level "$n" --out "$out/TOD$n.keys"; then
    echo "TOD$n: no proof found" >&2
    exit 1
  fi
done
# Every recording is made again: the run after a level's end reads the next level's
# file as well, so a change to one level touches its neighbour's recording too.
bash "$here/tools/levelsolve/record_proofs.sh" "$build" >/dev/null
