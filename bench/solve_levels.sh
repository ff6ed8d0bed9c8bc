#!/usr/bin/env bash
# Solves the fifteen shipped boards with qtod_levelsolve as prove_levels.sh does
# (the proofs' settings, and the weights tried in order, several at once) and prints each board's wall time
# and positions searched, then the total. Positions do not depend on the machine
# or its load; the times do. The timelines go to a temporary folder.
# Usage: bench/solve_levels.sh BUILD_DIR [NN ...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: solve_levels.sh BUILD_DIR [NN ...]}" && pwd)"
shift
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(00 01 02 03 04 05 06 07 08 09 10 11 12 13 14)
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
now() { date +%s.%N; }
total_start=$(now)
total_positions=0
for n in "${levels[@]}"; do
  start=$(now)
  mapfile -t settings < <(bash "$here/tools/levelsolve/proof_settings.sh" "$n")
  line=$("$build/qtod_levelsolve" --dir "$build/run" --level "$n" "${settings[@]}" \
    --out "$out/TOD$n.keys" || true)
  seconds=$(echo "$(now) - $start" | bc)
  positions=$(echo "$line" | sed -n 's/.* \([0-9]*\) positions.*/\1/p' | tail -1)
  total_positions=$((total_positions + ${positions:-0}))
  printf "TOD%s %7.1f s %10s positions  %s\n" "$n" "$seconds" "${positions:-?}" "$line"
done
printf "total %7.1f s %10d positions\n" "$(echo "$(now) - $total_start" | bc)" "$total_positions"
