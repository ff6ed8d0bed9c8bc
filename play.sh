#!/usr/bin/env bash
# Builds Quarrytod if needed and starts it in its run directory. Any arguments go
# to the game (for example /L05, /A, /? or --scale 3). JOBS=N builds with N jobs
# (default: every core). Only the game's own packages are needed (tools/deps.sh play).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${JOBS:-$(nproc)}"
bash "$here/tools/deps.sh" play
build="$here/build"
log="$build/play-build.log"
mkdir -p "$build"
: >"$log"
message="Building Quarrytod (the first time takes about a minute)..."

build_game() {
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build" -j"$jobs" --target quarrytod rundir
}

# The build's own lines go to a log; the player sees what is going on in one line,
# and only when something has to be built.
said=""
if [ ! -x "$build/run/quarrytod" ]; then
  echo "$message"
  said=yes
fi
set +e
build_game 2>&1 | {
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ "$line" =~ ^\[\ *([0-9]+)%\]\ (Building|Linking|Making) ]]; then
      if [ -z "$said" ]; then
        echo "$message"
        said=yes
      fi
      if [ -t 1 ]; then printf '\r  %s%% ' "${BASH_REMATCH[1]}"; fi
    fi
  done
  if [ -n "$said" ] && [ -t 1 ]; then printf '\r  done\n'; fi
}
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  tail -n 30 "$log" >&2
  echo "The build failed; its whole output is in $log" >&2
  exit 1
fi
# The game runs in build/run, and the files named on the command line (a recording,
# a key timeline, a settings file) are taken from the folder play.sh was started in.
exec "$build/run/quarrytod" --data "$build/run" "$@"
