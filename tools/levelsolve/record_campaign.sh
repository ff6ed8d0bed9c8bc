#!/usr/bin/env bash
# Makes the campaign proofs, tests/level/campaign/game-HHMMSS.rec: for each clock
# time given, qtod_levelsolve plays a whole game from the title, with the options
# as they come, from TOD00 to TOD14 in turn, each board from the state the last one
# left (score, lives, charges, the random draws), taking no bonus and no token, and
# the headless program's run of that game is recorded. A clock time of its own
# gives each game other draws. A board whose draw leaves no way without taking a
# bonus or token is given up once with D (while a life is left to spare) and played
# again with a fresh draw. Run it after changing any board; a time whose draws the
# solver cannot win is reported, and another time will do.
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
  # Recorded in the run directory, where the replays look for the files it reads,
  # one time after the other (the timeline leaves its state in proof.json there).
  flock "$build/run" bash -c 'cd "$1" && rm -f proof.json &&
    ./quarrytod --headless --time "$2" --keys-file "$3.keys" --record "$3.rec" >/dev/null &&
    mv proof.json "$3.json"' - "$build/run" "$time" "$work/$name"
  # The recorded run must have played the whole game: fifteen boards, no game over.
  if grep -q '"LevelsCompleted": 15,' "$work/$name.json" &&
      grep -q '"GameOver": 0,' "$work/$name.json"; then
    mv "$work/$name.rec" "$out/$name.rec"
    echo "$name: recorded"
  else
    echo "$name: the headless run of its keys did not win the whole game" >&2
    status=1
  fi
done
exit $status
