#!/usr/bin/env bash
# The test command. With no argument it runs every stage: checks the formatting,
# builds everything and runs every test, runs them all again in a Debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer, builds the game as a player would
# (no test library, no Emscripten), and last fuzzes every reader of files and command
# lines for a short while. Named stages run alone, in the order given:
#   ./test.sh [format] [release] [sanitize] [plain] [fuzz]
# JOBS=N runs every build, ctest and the fuzzers with N jobs (default: every core).
# Every test runs: one whose tool is missing fails instead of being skipped.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
all_stages=(format release sanitize plain fuzz)
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
  if [[ ! " ${all_stages[*]} " =~ " $stage " ]]; then
    echo "usage: ./test.sh [${all_stages[*]// /] [}]" >&2
    exit 2
  fi
done
jobs="${JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "test.sh: JOBS must be a number of jobs, not '$jobs'" >&2
  exit 2
fi
export JOBS="$jobs"  # for web.sh and the fuzz runner

bash tools/deps.sh test

format() {
  local files
  files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'bench/*.cpp')
  if [ -n "$files" ]; then
    # shellcheck disable=SC2086
    clang-format --dry-run --Werror $files
  fi
}

release() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQTOD_TESTS=ON -DQTOD_BENCHMARKS=ON \
    -DQTOD_SANITIZE=OFF -DQTOD_REQUIRE_ALL_TOOLS=ON >/dev/null
  cmake --build build -j"$jobs"
  ctest --test-dir build -j"$jobs" --output-on-failure
}

sanitize() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQTOD_SANITIZE=ON -DQTOD_TESTS=ON \
    -DQTOD_BENCHMARKS=OFF -DQTOD_REQUIRE_ALL_TOOLS=ON >/dev/null
  cmake --build build-sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize -j"$jobs" --output-on-failure
}

# The README's install build, configured afresh with GoogleTest and the benchmarks'
# library hidden and a PATH without Emscripten: it must build the game, its tools
# and its run directory all the same.
plain() {
  local bin="$here/build-plain/path"
  rm -rf "$bin" build-plain/CMakeCache.txt
  mkdir -p "$bin"
  local dir name
  local IFS=:
  for dir in $PATH; do
    [ -d "$dir" ] || continue
    for name in "$dir"/*; do
      name="${name##*/}"
      case "$name" in em++ | em-* | emar | embuilder | emcc | emcmake | emconfigure | emdump | \
        emdwp | emmake | emnm | emprofile | emranlib | emrun | emscons | emsize | emstrip) continue ;;
      esac
      [ -e "$bin/$name" ] || ln -s "$dir/$name" "$bin/$name"
    done
  done
  unset IFS
  PATH="$bin" command -v emcc >/dev/null && { echo "plain: emcc is still on the PATH" >&2; return 1; }
  PATH="$bin" cmake -S . -B build-plain --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
  PATH="$bin" cmake --build build-plain -j"$jobs"
  # The game built runs in its run directory: the title menu, left with Escape.
  local shown
  shown=$(cd build-plain/run && ./quarrytod --headless --keys '{WAIT 9000}{ESC}')
  [[ "$shown" == *"Until I release another game, enjoy!"* ]]
}

fuzz() {
  bash tests/fuzz/run.sh 20
}

declare -A titles=([format]="Formatting" [release]="Release build and tests"
  [sanitize]="Sanitizer build and tests" [plain]="Plain build without the test tools"
  [fuzz]="Fuzzing (each harness for 20 s, at most $jobs at once)")
summary=()
begun=$SECONDS
took() {
  local s=$(($1))
  printf '%dm%02ds' $((s / 60)) $((s % 60))
}
for stage in "${stages[@]}"; do
  echo "== ${titles[$stage]}"
  start=$SECONDS
  # In a subshell of its own, so that its first failing command ends it.
  set +e
  (
    set -e
    "$stage"
  )
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "== ${titles[$stage]}: FAILED after $(took SECONDS-start)"
    exit 1
  fi
  summary+=("$(printf '%-40s %s' "${titles[$stage]}" "$(took SECONDS-start)")")
  echo "== ${titles[$stage]}: passed in $(took SECONDS-start)"
done
echo "== All passed in $(took SECONDS-begun):"
printf '   %s\n' "${summary[@]}"
