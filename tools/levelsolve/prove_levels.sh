#!/usr/bin/env bash
# Finds a winning key timeline for each level of the set with qtod_levelsolve and
# keeps it as that level's proof in tests/level/proofs/. A level designer runs this
# after changing a level; CI replays the proofs with the real program. A proof
# takes no bonus and no wall-walk token, and makes a wall walk only on the boards
# built around one (a game is sure to hold a charge there: it gets one for every
# fifth board), so no proof leans on a lucky draw or a charge saved elsewhere.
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
# Search settings tried in turn: (penalty for standing still, penalty for a doomed line).
settings=("2 500" "0 0" "5 500" "0.5 200")
walk_boards=" 05 10 "
for n in "${levels[@]}"; do
  found=no
  for s in "${settings[@]}"; do
    set -- $s
    withheld=(--without T)
    [[ "$walk_boards" == *" $n "* ]] && withheld=()
    if "$solver" --dir "$build/run" --level "$n" --stay "$1" --doom "$2" --no-luck \
        "${withheld[@]}" --out "$out/TOD$n.keys" >/dev/null 2>&1; then
      echo "TOD$n: proved (stay $1, doom $2)"
      found=yes
      break
    fi
  done
  [ "$found" = yes ] || { echo "TOD$n: no proof found" >&2; exit 1; }
done
# Every recording is made again: the run after a level's end reads the next level's
# file as well, so a change to one level touches its neighbour's recording too.
bash "$here/tools/levelsolve/record_proofs.sh" "$build" >/dev/null
