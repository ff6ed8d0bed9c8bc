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
# The solver tries its weights in turn (several at once); the first that wins counts.
# Its summary of each board (ticks, keys, positions searched) is kept in
# solver.txt beside the proofs, for the boards' table.
effort="$out/solver.txt"
touch "$effort"
for n in "${levels[@]}"; do
  mapfile -t settings < <(bash "$here/tools/levelsolve/proof_settings.sh" "$n")
  if ! "$solver" --dir "$build/run" --level "$n" "${settings[@]}" \
      --out "$out/TOD$n.keys" >"$out/solver.line"; then
    rm -f "$out/solver.line"
    echo "TOD$n: no proof found" >&2
    exit 1
  fi
  cat "$out/solver.line"
  { grep -v "^TOD$n " "$effort" || true; cat "$out/solver.line"; } | sort >"$effort.new"
  mv "$effort.new" "$effort"
  rm -f "$out/solver.line"
done
# Every recording is made again: the run after a level's end reads the next level's
# file as well, so a change to one level touches its neighbour's recording too.
bash "$here/tools/levelsolve/record_proofs.sh" "$build" >/dev/null
