#!/usr/bin/env bash
# Runs the tests that meet the real clock (the window's, the recordings' and the
# browser page's) ten times over while every core is kept busy, and reports how
# each round went. The builds must have been made with the tests (./test.sh makes
# build/ and build-sanitize/):
#   tools/stress_tests.sh [BUILD...]          (default: build)
# ROUNDS=N rounds (default 10), JOBS=N tests at once (default: one per core),
# BUSY=N busy processes (default: one per core). Fails when any round fails.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${ROUNDS:-10}"
jobs="${JOBS:-$(nproc)}"
busy="${BUSY:-$(nproc)}"
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
tests='^(Paths/)?Window|^window_|^PageTest|Recording'

for b in "${builds[@]}"; do
  if [ ! -f "$here/$b/CTestTestfile.cmake" ] && [ ! -f "$b/CTestTestfile.cmake" ]; then
    echo "stress: $b is not a build with the tests (./test.sh release makes build/)" >&2
    exit 2
  fi
done

logs="$(mktemp -d "${TMPDIR:-/tmp}/qtod-stress-XXXXXX")"
burners=()
stop_burners() {
  if [ ${#burners[@]} -gt 0 ]; then kill "${burners[@]}" 2>/dev/null || true; fi
}
trap stop_burners EXIT
for _ in $(seq "$busy"); do
  yes >/dev/null &
  burners+=($!)
done
echo "stress: $busy busy processes; $rounds rounds of the window, recording and browser tests"

failed_rounds=0
for b in "${builds[@]}"; do
  dir="$b"
  [ -d "$here/$b" ] && dir="$here/$b"
  for round in $(seq "$rounds"); do
    log="$logs/$(basename "$b")-$round.log"
    start=$SECONDS
    if ctest --test-dir "$dir" -R "$tests" -j"$jobs" --output-on-failure >"$log" 2>&1; then
      summary=$(grep -E "tests passed" "$log" | tail -n 1)
      echo "stress: $b round $round passed in $((SECONDS - start)) s ($summary)"
    else
      failed_rounds=$((failed_rounds + 1))
      echo "stress: $b round $round FAILED in $((SECONDS - start)) s (log: $log):"
      sed -n '/The following tests FAILED/,$p' "$log"
    fi
  done
done
stop_burners
burners=()
total=$((rounds * ${#builds[@]}))
echo "stress: $((total - failed_rounds)) of $total rounds passed"
[ "$failed_rounds" -eq 0 ] && rm -rf "$logs"
[ "$failed_rounds" -eq 0 ]
