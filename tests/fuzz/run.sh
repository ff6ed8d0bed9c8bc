#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and runs every one of them (or those named)
# for SECONDS each (default 20), at most JOBS at the same time (default: one per
# core; the build uses JOBS jobs too), on corpora seeded from the game's own files.
# Fails when any harness finds a crash, a sanitizer report, a leak, a hang or a
# run-away memory use; the input that did it is kept under build-fuzz/findings/NAME/.
# By hand, for longer:  tests/fuzz/run.sh 3600
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-20}"
shift || true
build="$root/build-fuzz"
jobs="${JOBS:-$(nproc)}"
cxx="$(command -v clang++ || command -v clang++-14 || true)"
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ is missing (tools/deps.sh installs it)" >&2
  exit 1
fi

mkdir -p "$build"
if ! { cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build "$build" -j"$jobs"; } \
       >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "fuzz: the harnesses did not build (log: build-fuzz/build.log)" >&2
  exit 1
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(cut -f1 "$build/harnesses.txt" | uniq)
fi

# Seeds: the files harnesses.txt names, copied into each harness's corpus (which
# keeps what earlier runs found, so longer runs build on each other).
while IFS=$'\t' read -r name kind glob; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  case "$kind" in
    source) for f in $root/$glob; do [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"; done ;;
    run) for f in $build/run/$glob; do [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"; done ;;
    joined)
      # shellcheck disable=SC2086
      files=$(ls $build/run/$glob 2>/dev/null | sort)
      [ -n "$files" ] && cat $files >"$corpus/seed-joined-${glob//[^A-Za-z0-9]/_}"
      ;;
  esac
done <"$build/harnesses.txt"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each harness notes its exit status in a file of its own; no more than JOBS run
# at once.
running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  mkdir -p "$build/findings/$name"
  rm -f "$build/fuzz_$name.status"
  (
    status=0
    cd "$build" && "./fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$name/" "$build/corpus/$name" \
      >"$build/fuzz_$name.log" 2>&1 || status=$?
    echo "$status" >"$build/fuzz_$name.status"
  ) &
  running=$((running + 1))
done
wait

passed=0
failed=0
# libFuzzer's timeout counts wall time, so a machine that stalls (a paused or
# overloaded virtual machine) can stop a harness on an input that is not slow at
# all. A timeout counts as a finding only when its input, run again alone, is
# still too slow.
timeout_repeats() {
  local name="$1" input
  grep -q 'ERROR: libFuzzer: timeout' "$build/fuzz_$name.log" || return 0
  input=$(sed -n 's/.*Test unit written to \(.*timeout-[0-9a-f]*\)$/\1/p' "$build/fuzz_$name.log" |
          tail -n 1)
  [ -f "$input" ] || return 0
  ! (cd "$build" && "./fuzz_$name" -timeout=10 "$input" >"$build/fuzz_$name.again.log" 2>&1)
}

for name in "${names[@]}"; do
  status=$(cat "$build/fuzz_$name.status" 2>/dev/null || echo missing)
  if [ "$status" != "0" ] && ! timeout_repeats "$name"; then
    passed=$((passed + 1))
    echo "fuzz $name: stopped early by a timeout that did not repeat when its input ran again alone (the machine stalled); no finding"
  elif [ "$status" = "0" ]; then
    passed=$((passed + 1))
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$name.log" |
           grep -o '[0-9]*$' || echo "?")
    echo "fuzz $name: $runs inputs in $seconds s, no finding"
  else
    failed=$((failed + 1))
    tail -n 40 "$build/fuzz_$name.log"
    echo "fuzz $name: FINDING (log: build-fuzz/fuzz_$name.log, input in build-fuzz/findings/$name/)"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
