#!/usr/bin/env bash
# Makes the screenshots the metadata shows (docs/screenshots/) with the game's own
# programs: the headless game takes each shot, and the picture converter turns it
# into plane files and back at twice the size.
#   tools/make_screenshots.sh [BUILD]        (default: build, which must be built)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"  # the shots are taken in a folder of their own
out="$here/docs/screenshots"
work="$(mktemp -d "${TMPDIR:-/tmp}/qtod-shots-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$build"/run/* "$work/"
cd "$work"
# The title menu; play on level 02 a moment after the start; level 03 in the editor.
# The clock is fixed, so the draws of bonuses and tokens, and the shots, are the
# same on every run.
./quarrytod --headless --time 12:00:00 --keys '{WAIT 10000}{SHOT title.png}{CLOSE}' >/dev/null
./quarrytod --headless --time 12:00:00 --keys \
  '{WAIT 10000}P{WAIT 300}S{WAIT 200}S{WAIT 200}B{WAIT 2500}6{WAIT 1500}{SHOT play.png}{CLOSE}' \
  >/dev/null
./quarrytod --headless --time 12:00:00 --keys \
  '{WAIT 10000}U{WAIT 800}D{WAIT 300}L{WAIT 300}3{WAIT 100}3{WAIT 100}3{WAIT 100}{ENTER}{WAIT 300}Y{WAIT 800}{SHOT editor.png}{CLOSE}' \
  >/dev/null
mkdir -p "$out"
for shot in title play editor; do
  mkdir -p "planes-$shot"
  "$build/qtod_planepng" --to-planes "$shot.png" "planes-$shot" shot
  "$build/qtod_planepng" --to-png "planes-$shot" shot "$out/$shot.png" --scale 2
done
echo "The screenshots are in $out."
