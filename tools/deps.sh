#!/usr/bin/env bash
# Installs the Debian packages a part of Quarrytod needs, when any is missing. As
# root it uses apt-get; otherwise it prints the line to run and fails.
#   tools/deps.sh play    building and playing the game (and its designers' tools)
#   tools/deps.sh web     that and the browser build (web.sh)
#   tools/deps.sh test    everything the test command uses (the default)
set -euo pipefail
set_name="${1:-test}"

# The game: a C++ compiler, CMake, make, and the window's and the pictures' libraries.
play=(g++ cmake make pkg-config libsdl2-dev libpng-dev)
# The browser page: Emscripten and the JavaScript parser its optimiser needs.
web=(emscripten node-acorn)
# The tests: GoogleTest, the benchmarks' library, the formatter, the browser the page
# tests run in; the Debian package (dpkg-dev, file) and the checks of the package,
# the desktop entry, the metadata and the manual pages; clang and its runtime
# libraries for the fuzz harnesses (libFuzzer).
test=(libgtest-dev libgmock-dev libbenchmark-dev clang-format chromium
      dpkg-dev file lintian desktop-file-utils appstream man-db groff-base
      clang libclang-rt-dev)

case "$set_name" in
  play) packages=("${play[@]}") ;;
  web) packages=("${play[@]}" "${web[@]}") ;;
  test) packages=("${play[@]}" "${web[@]}" "${test[@]}") ;;
  *) echo "usage: tools/deps.sh [play|web|test]" >&2; exit 2 ;;
esac

# Whether the package is there: as Debian's package manager knows it or, for the
# game's own set, as what it provides (so a system without dpkg builds too).
present() {
  if dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; then
    return 0
  fi
  case "$1" in
    g++) command -v g++ >/dev/null || command -v c++ >/dev/null ;;
    cmake | make | pkg-config) command -v "$1" >/dev/null ;;
    libsdl2-dev) pkg-config --exists sdl2 2>/dev/null ;;
    libpng-dev) pkg-config --exists libpng 2>/dev/null ;;
    *) return 1 ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing the Debian packages: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Quarrytod needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
