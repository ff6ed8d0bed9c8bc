#!/usr/bin/env bash
# Makes the campaign proofs, tests/level/campaign/game-HHMMSS.rec: for each clock
# time given, qtod_levelsolve plays a whole game from the title, with the options
# as they come, from TOD00 to TOD14 in turn, each board from the state the last one
# left (score, lives, charges, the random draws), taking no bonus and no token, and
# the headless program's run of that game is recorded. A clock time of its own
# gives each game other draws. Run it after changing any board; a time whose
# draws the solver cannot win is reported, and another time will do.
# Usage: tools/levelsolve/record_campaign.sh BUILD_DIR HH:MM:SS ...
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: record_campaign.sh BUILD_DIR HH:MM:SS ...}" && pwd)"
shift
[ $# -gt 0 ] || { echo "usage: record_campaign.sh BUILD_DIR HH:MM:SS ..." >&2; exit 2; }
out="$here/tests/level/campaign"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for time in "$@"; do
  name="game-${time//:/}"
  if ! "$build/qtod_levelsolve" --dir "$build/run" --level 00 --through 14 --no-luck \
      --time "$time" --out "$work/$name.keys" >"$work/$name.log" 2>&1; then
    echo "$name: no whole game won ($(tail -n 1 "$work/$name.log"))" >&2
    status=1
    continue
  fi
  (cd "$build/run" && ./quarrytod --headless --time "$time" --keys-file "$work/$name.keys" \
      --record "$out/$name.rec" >/dev/null && rm -f proof.json)
  echo "$name: recorded"
done
exit $status
