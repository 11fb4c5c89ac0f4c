#!/usr/bin/env bash
# Transcode benchmark: a 1080p H.264 + AAC MP4, and an AVI (MPEG-4 Part 2 + MP3) and a WMV (WMV 8 +
# WMA 2) made from it, each converted to H.264 + AAC MP4 (x264 "fast", high, 2 Mbit/s; AAC
# 128 kbit/s) through our graph (bench_transcode) and through the ffmpeg command line with the
# same settings and automatic threads, paired and repeated (bench/lib.sh). Every output must
# decode clean with one video and one audio stream. The MP4 row holds 1.02 times ffmpeg's wall
# time, the AVI and WMV rows (stock splitter and decoders) 1.1 times; above that it fails.
#   bench/transcode/run.sh [BUILD_DIR] [SECONDS]   (SECONDS of input, default 90, or
#   BENCH_TRANSCODE_SECONDS; work in BENCH_WORK or a temporary folder removed at the end)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
seconds=${2:-${BENCH_TRANSCODE_SECONDS:-90}}
source "$root/bench/lib.sh"
bin="$build/bin/bench_transcode"
bench_require "$bin"
work=$(mktemp -d "${BENCH_WORK:-$build}/transcode.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" -ac 2 \
  -c:v libx264 -preset veryfast -b:v 8M -c:a aac -b:a 192k in.mp4
ffmpeg -nostdin -v error -y -i in.mp4 -c:v mpeg4 -b:v 8M -c:a libmp3lame -b:a 192k in.avi
ffmpeg -nostdin -v error -y -i in.mp4 -c:v wmv2 -b:v 8M -c:a wmav2 -b:a 192k in.wmv

# The output holds one H.264 and one AAC stream and decodes without an error.
check() {
  local streams
  streams=$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$1" | tr '\n' ' ')
  if [ "$streams" != "h264 aac " ]; then
    echo "transcode: $1 holds '$streams' instead of h264 and aac" >&2
    return 1
  fi
  ffmpeg -nostdin -v error -xerror -i "$1" -f null - || { echo "transcode: $1 does not decode" >&2; return 1; }
}

status=0
for kind in mp4 avi wmv; do
  limit=1.1
  [ "$kind" = mp4 ] && limit=1.02
  bench_pair "transcode ${seconds} s 1080p ${kind^^} to MP4" "'$bin' in.$kind ours.mp4" "ffmpeg" \
    "ffmpeg -nostdin -v error -y -i in.$kind -map 0:v:0 -map 0:a:0 -c:v libx264 -preset fast \
     -profile:v high -b:v 2000k -maxrate 2000k -bufsize 4000k -c:a aac -b:a 128k ffmpeg.mp4"
  check ours.mp4
  check ffmpeg.mp4
  if ! python3 -c "import sys; sys.exit(0 if $BENCH_LAST_RATIO <= $limit else 1)"; then
    echo "transcode: ${kind^^} ratio $BENCH_LAST_RATIO over the limit of $limit" >&2
    status=1
  fi
  rm -f ours.mp4 ffmpeg.mp4
done
exit $status
