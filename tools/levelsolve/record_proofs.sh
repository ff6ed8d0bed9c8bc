#!/usr/bin/env bash
# Makes each level proof's recording, tests/level/proofs/TODnn.rec, by playing its
# key timeline TODnn.keys with the headless program in the build's run directory.
# The tests replay the recordings too; a recording names the data files it read, so
# after a change to a level, the help text or the pictures, run this again.
# Usage: tools/levelsolve/record_proofs.sh BUILD_DIR [NN ...]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: record_proofs.sh BUILD_DIR [NN ...]}" && pwd)"
shift
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(00 01 02 03 04 05 06 07 08 09 10 11 12 13 14)
proofs="$here/tests/level/proofs"
cd "$build/run"
for n in "${levels[@]}"; do
  ./quarrytod --headless --time 12:00:00 --keys-file "$proofs/TOD$n.keys" \
    --record "$proofs/TOD$n.rec" >/dev/null
  rm -f proof.json
  echo "TOD$n: recorded"
done
