#!/usr/bin/env bash
# Prints the solver's settings for board NN's proof, one per line: no bonus or
# token is ever taken, and the wall walk only on the boards built around one
# (a game is sure to hold a charge there: it gets one for every fifth board).
# Kept in one place for prove_levels.sh and the solver's benchmark.
# Usage: tools/levelsolve/proof_settings.sh NN
set -euo pipefail
walk_boards=" 07 11 "
echo "--no-luck"
if [[ "$walk_boards" != *" ${1:?usage: proof_settings.sh NN} "* ]]; then
  echo "--without"
  echo "T"
fi
