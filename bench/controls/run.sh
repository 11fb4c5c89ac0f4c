#!/usr/bin/env bash
# Controls benchmark, each side repeated and paired (bench/lib.sh): the multitrack view's repaint
# of 7 tracks of 50 clips at 1600 x 700 with warm picture caches, and during a 20-clip drag, against
# the same pictures and rows drawn straight through QPainter; the media list's listing of 200 short
# videos and 200 tagged MP3 files against a loop of ffprobe over the same files (ours must be
# faster). The engine is registered into a private registry folder; the inputs are made in the
# work folder.
#   bench/controls/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
source "$root/bench/lib.sh"
bin="$build/bin/bench_controls"
bench_require "$bin"
data="${BENCH_WORK:-$build}/bench-data"
mkdir -p "$data"
registry=$(mktemp -d)
trap 'rm -rf "$registry"' EXIT
export SUITE_REGISTRY_DIR="$registry"
"$build/bin/regsvr" -s "$build/bin/libRavelin.so" >/dev/null
"$bin" --data "$data" --make
bench_pair "multitrack repaint, 350 clips" "'$bin' --data '$data' --only repaint" "QPainter" \
  "'$bin' --data '$data' --only repaint-peer"
bench_pair "multitrack 20-clip drag" "'$bin' --data '$data' --only drag" "QPainter" \
  "'$bin' --data '$data' --only drag-peer"
list="$data/controls/list"
bench_pair "media list, 400 files" "'$bin' --data '$data' --only list" "ffprobe loop" \
  "for f in '$list'/*; do ffprobe -v error -show_entries format=duration:stream=width,height:format_tags=title,artist,album,date,genre -of compact \"\$f\" >/dev/null; done"
ratio=$BENCH_LAST_RATIO
if ! python3 -c "import sys; sys.exit(0 if float('$ratio') < 1 else 1)"; then
  echo "controls bench: the media list is slower than the ffprobe loop (ratio $ratio)" >&2
  exit 1
fi
