#!/usr/bin/env bash
# Prints the boards' table of assets/levels/README.md from the proofs: each proof
# is played headless for its play time, its keys are counted, and the solver's
# effort comes from tests/level/proofs/solver.txt (kept by prove_levels.sh). The
# rows come in the order of the board numbers; the difficulty is the key presses
# plus three for each dig.
# Usage: tools/levelsolve/proof_figures.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: proof_figures.sh BUILD_DIR}" && pwd)"
proofs="$here/tests/level/proofs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/run/." "$work/"
cd "$work"
echo "| board | enemies | play (s) | key presses | digs | turns a second | wall walks | difficulty | positions searched |"
echo "|---|---|---|---|---|---|---|---|---|"
for keys in "$proofs"/TOD*.keys; do
  name="$(basename "$keys" .keys)"
  rm -f proof.json
  ./quarrytod --headless --time 12:00:00 --keys-file "$keys" >/dev/null
  now=$(grep -o '"nowMs": *[0-9.]*' proof.json | head -n 1 | grep -o '[0-9.]*$')
  # The typed keys, without the timeline's commands and the menus' letters before
  # the level (P, S, B) and the empty ticks (Q).
  typed=$(sed -e 's/{[^}]*}//g' "$keys" | tr -d '\nPSBQ')
  presses=${#typed}
  digs=$(tr -cd 'ZX' <<<"$typed" | wc -c)
  walks=$(tr -cd 'T' <<<"$typed" | wc -c)
  enemies=$(tr -cd '(' <"$name.SCR" | wc -c)
  positions=$(grep "^$name " "$proofs/solver.txt" | grep -o '[0-9]* positions' | grep -o '^[0-9]*' ||
    echo "?")
  # The proof's keys begin 10 s in and it keeps the state 1.5 s after the win.
  awk -v name="$name" -v now="$now" -v presses="$presses" -v digs="$digs" -v walks="$walks" \
    -v enemies="$enemies" -v positions="$positions" 'BEGIN {
      play = (now - 11500) / 1000
      printf "| %s | %d | %.0f | %d | %d | %.1f | %d | %d | %s |\n", name, enemies, play, presses, digs,
        (presses - digs - walks) / play, walks, presses + 3 * digs, positions
    }'
done
