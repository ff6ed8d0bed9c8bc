#!/usr/bin/env bash
# Builds the browser version of Quarrytod into build-web/: the game compiled to
# WebAssembly with Emscripten, its data files and the page that runs it.
#   ./web.sh [--out DIR] [--artgen PROGRAM] [--planepng PROGRAM] [--quiet]
# The data files come from the native art generator and the icons from the native
# picture tool, built here when not given; the build itself is kept beside the page,
# in DIR.obj. JOBS=N builds with N jobs (default: every core); --quiet leaves out
# the closing hint (the test build uses it).
set -euo pipefail
# A build of the native tree may call this script: its make settings stay there.
unset MAKEFLAGS MFLAGS MAKELEVEL
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/build-web"
artgen=""
planepng=""
quiet=""
jobs="${JOBS:-$(nproc)}"
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --artgen) artgen="$2"; shift 2 ;;
    --planepng) planepng="$2"; shift 2 ;;
    --quiet) quiet=yes; shift ;;
    *) echo "usage: ./web.sh [--out DIR] [--artgen PROGRAM] [--planepng PROGRAM] [--quiet]" >&2
       exit 2 ;;
  esac
done
bash "$here/tools/deps.sh" web
mkdir -p "$out"
out="$(cd "$out" && pwd)"
if [ -z "$artgen" ] || [ -z "$planepng" ]; then
  cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$here/build" -j"$jobs" --target qtod_artgen qtod_planepng >/dev/null
  artgen="${artgen:-$here/build/qtod_artgen}"
  planepng="${planepng:-$here/build/qtod_planepng}"
fi
# Debian's Emscripten finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$here/web" -B "$out.obj" -DCMAKE_BUILD_TYPE=Release \
  -DQTOD_ARTGEN="$artgen" -DQTOD_PLANEPNG="$planepng" -DQTOD_WEB_OUT="$out" >/dev/null
cmake --build "$out.obj" -j"$jobs"
[ -n "$quiet" ] && exit 0
echo "The page is in $out. Serve it with"
echo "  python3 -m http.server -d $out"
echo "and open http://localhost:8000/ in the browser."
