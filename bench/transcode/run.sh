#!/usr/bin/env bash
# Transcode benchmark, each side repeated and paired (bench/lib.sh): a 90-second 1080p H.264 + AAC
# MP4 (BENCH_TRANSCODE_SECONDS to change) to H.264 + AAC MP4 through our graph against the ffmpeg
# command line with the same encoder settings and threads. An input file given as the second
# argument is used instead of the generated one.
#   bench/transcode/run.sh [BUILD_DIR] [input.mp4]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
shift || true
source "$root/bench/lib.sh"
bin="$build/bin/bench_transcode"
bench_require "$bin"
data="${BENCH_WORK:-$build}/bench-data"
mkdir -p "$data"
seconds=${BENCH_TRANSCODE_SECONDS:-90}
input=${1:-$data/transcode-1080p-$seconds.mp4}
if [ ! -s "$input" ]; then
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" -ac 2 -c:v libx264 -preset veryfast \
    -b:v 8M -c:a aac -b:a 192k "$input"
fi
bench_pair "transcode ${seconds} s 1080p" "'$bin' --data '$data' --only graph '$input'" "ffmpeg" \
  "'$bin' --data '$data' --only ffmpeg '$input'"
