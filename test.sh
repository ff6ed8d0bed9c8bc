#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test, then runs them all
# again in a Debug build under AddressSanitizer and UndefinedBehaviorSanitizer, and
# last fuzzes every reader of files and command lines for a short while.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
bash tools/deps.sh
jobs="$(nproc)"

echo "== Formatting"
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' 'bench/*.cpp')
if [ -n "$files" ]; then
  clang-format --dry-run --Werror $files
fi

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQTOD_TESTS=ON -DQTOD_SANITIZE=OFF >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

echo "== Sanitizer build and tests"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQTOD_SANITIZE=ON -DQTOD_TESTS=ON -DQTOD_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize -j"$jobs" --output-on-failure

echo "== Fuzzing (each harness for 20 s, all at once)"
bash tests/fuzz/run.sh 20
