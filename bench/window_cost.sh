#!/usr/bin/env bash
# What the game window costs the machine, measured under a virtual X server (Xvfb,
# no GPU): for each scale, 8 seconds on the title menu and 8 seconds in play on
# level 01, reporting the CPU of the game process plus the X server (per cent of
# one core), the window's presents per second, the game's peak memory (VmHWM) and
# its threads; then a start without any display, which must end on its own.
#
#   bash bench/window_cost.sh [RUN_DIR] [SCALES...]
#
# RUN_DIR is the run directory with the game and its data (default build/run).
# WINDOW_ARGS adds host options to every start (for example "--renderer gpu").
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
run_dir="$(cd "${1:-$here/build/run}" && pwd)"
shift || true
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 2 4)
seconds=8

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v gcc >/dev/null || need+=(gcc)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  else
    echo "The benchmark needs: sudo apt-get install -y ${need[*]}" >&2
    exit 1
  fi
fi

tmp="$(mktemp -d)"
xpid=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

gcc -O2 -shared -fPIC -o "$tmp/present_counter.so" "$here/bench/present_counter.c" -ldl
counter="$tmp/presents"

# A screen of 1280 by 1024, so the window's own default scale is 4.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")"
hz="$(getconf CLK_TCK)"

ticks() {  # user + system CPU ticks of a process so far
  awk '{print $14 + $15}' "/proc/$1/stat"
}
presents() {
  od -An -t u8 -N 8 "$counter" | tr -d ' '
}
status_field() {
  awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"
}
# CPU per cent of the game, of the X server, and presents per second over the next
# $seconds seconds.
measure() {
  local g0 x0 p0 g1 x1 p1
  g0=$(ticks "$game"); x0=$(ticks "$xpid"); p0=$(presents)
  sleep "$seconds"
  g1=$(ticks "$game"); x1=$(ticks "$xpid"); p1=$(presents)
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v p=$((p1 - p0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN {printf "%6.2f %6.2f %6.2f %8.1f", 100*g/hz/s, 100*x/hz/s, 100*(g+x)/hz/s, p/s}'
}
key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}

printf '%-5s %-6s %6s %6s %6s %8s %8s %7s\n' scale where game% X% total% presents VmHWM_MB threads
for scale in "${scales[@]}"; do
  head -c 8 /dev/zero >"$counter"
  (cd "$run_dir" && QTOD_PRESENT_COUNTER="$counter" LD_PRELOAD="$tmp/present_counter.so" \
    exec ./quarrytod --scale "$scale" ${WINDOW_ARGS:-} >"$tmp/game.log" 2>&1) &
  game=$!
  xdotool search --sync --name '^Quarrytod$' windowfocus --sync >/dev/null 2>&1 || true
  # Keys cut the start-up waits short; a space is no menu key.
  for _ in 1 2 3 4; do key space; done
  sleep 1.5
  title=$(measure)
  key p; key s; key b
  sleep 1.5
  # The figure runs left and right, so the enemies chase it and the board changes.
  (for _ in $(seq $((seconds / 2 + 1))); do
     xdotool key 4; sleep 1; xdotool key 6; sleep 1
   done) &
  walker=$!
  play=$(measure)
  wait "$walker" 2>/dev/null || true
  hwm=$(status_field "$game" VmHWM)
  threads=$(status_field "$game" Threads)
  mb=$(awk -v k="$hwm" 'BEGIN {printf "%.1f", k/1024}')
  read -r a b c d <<<"$title"
  printf '%-5s %-6s %6s %6s %6s %8s %8s %7s\n' "$scale" title "$a" "$b" "$c" "$d" "$mb" "$threads"
  read -r a b c d <<<"$play"
  printf '%-5s %-6s %6s %6s %6s %8s %8s %7s\n' "$scale" play "$a" "$b" "$c" "$d" "$mb" "$threads"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
done

# Without a display the game must say so and end by itself.
start=$(date +%s.%N)
set +e
(cd "$run_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  timeout 30 ./quarrytod >"$tmp/nodisplay.log" 2>&1 </dev/null)
rc=$?
set -e
took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}')
if [ "$rc" -eq 124 ]; then
  echo "no display: still running after 30 s (killed)"
else
  grep -q "requires an EGA or VGA" "$tmp/nodisplay.log" && said="adapter message" || said="no adapter message"
  echo "no display: exit status $rc after $took s, $said"
fi
