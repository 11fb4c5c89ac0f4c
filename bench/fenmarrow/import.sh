#!/usr/bin/env bash
# Import benchmarks of the editing program through fenmarrow-tool, each against the ffmpeg command
# line doing the same work, paired in one run (bench/lib.sh): the transcode of a 60-s 1080p clip
# into the Windows Media copy (profile 0: 320x240, WMV2 at the bit rate our copy has, WMA2 at
# 64 kb/s) and the decode of a 10-minute MP3 to float. Limit for both: 1.3 x ffmpeg's wall time.
#   bench/fenmarrow/import.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
source "$(cd "$(dirname "$0")/.." && pwd)/lib.sh"
bench_require "$build/bin/fenmarrow-tool"
work=$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/fenmarrow-import.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SUITE_REGISTRY_DIR="$work/registry" XDG_CACHE_HOME="$work/cache"
for lib in libRavelin.so libSuiteAudioEngine.so libWexbridge.so; do
  "$build/bin/regsvr" -s "$build/bin/$lib" >/dev/null
done
data="${BENCH_WORK:-$build}/bench-data"
mkdir -p "$data"
src="$data/fenmarrow-1080p-60s.mp4"
[ -s "$src" ] || ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=s=1920x1080:r=25:d=60" -f lavfi -i "sine=d=60" \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$src"
mp3="$data/fenmarrow-10min.mp3"
[ -s "$mp3" ] || ffmpeg -nostdin -v error -y -f lavfi -i "sine=f=440:d=600" -ac 2 -c:a libmp3lame -b:a 192k "$mp3"
cp "$src" "$work/clip.mp4"

failed=0
limit=1.3
check() {
  if awk -v r="$BENCH_LAST_RATIO" -v l="$limit" 'BEGIN { exit !(r <= l) }'; then
    echo "$1: ratio $BENCH_LAST_RATIO (limit $limit)"
  else
    echo "$1: ratio $BENCH_LAST_RATIO over the limit $limit" >&2
    failed=1
  fi
}

# One import first, for the bit rate of our copy's video.
"$build/bin/fenmarrow-tool" import "$work/clip.mp4" "$work/p.vid" >/dev/null
vrate=$(ffprobe -v error -select_streams v:0 -show_entries format=bit_rate -of csv=p=0 "$work/clip.wmv")
vrate=$((vrate - 64000))
clean="rm -f '$work/clip.wmv' '$work/p.vid' '$work/ffmpeg.wmv'"
bench_pair "WMV copy of a 60 s 1080p clip" "'$build/bin/fenmarrow-tool' import '$work/clip.mp4' '$work/p.vid'" \
  "ffmpeg wmv2/wmav2" "ffmpeg -nostdin -v error -y -i '$work/clip.mp4' -s 320x240 -c:v wmv2 -b:v $vrate -c:a wmav2 -b:a 64k '$work/ffmpeg.wmv'" \
  "$clean"
check "WMV transcode"

bench_pair "decode of a 10 min MP3 to float" "'$build/bin/fenmarrow-tool' import '$mp3' '$work/a.vid'" \
  "ffmpeg -f f32le" "ffmpeg -nostdin -v error -y -i '$mp3' -f f32le - >/dev/null" "rm -f '$work/a.vid'"
check "MP3 decode"
exit "$failed"
