#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quarrytod needs, when any
# is missing. As root it uses apt-get; otherwise it prints the line to run.
set -euo pipefail
# The second line is for the install tests: the Debian package (dpkg-dev, file) and
# the checks of the package, the desktop entry, the metadata and the manual pages.
# The third builds the fuzz harnesses: clang and its runtime libraries (libFuzzer).
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang-format emscripten node-acorn chromium
          dpkg-dev file lintian desktop-file-utils appstream man-db groff-base
          clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Quarrytod needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
