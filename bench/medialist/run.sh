#!/usr/bin/env bash
# Media list benchmark, each side repeated and paired (bench/lib.sh): listing a folder of 10,000
# files against a QFileSystemModel listing, and filling the information (with thumbnails) of 200
# generated clips against a loop of ffprobe, and against a loop of ffprobe plus an ffmpeg
# thumbnail of the middle (the same work); the last also for 20 clips of 1080p. The inputs are
# made in the work folder.
#   bench/medialist/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
source "$root/bench/lib.sh"
bin="$build/bin/bench_medialist"
bench_require "$bin"
data="${BENCH_WORK:-$build}/bench-data"
mkdir -p "$data"
hd="--clips 20 --size 1920x1080"
"$bin" --data "$data" --only make >/dev/null
"$bin" --data "$data" $hd --only make >/dev/null
bench_pair "list 10000 files" "'$bin' --data '$data' --only listing" "QFileSystemModel" \
  "'$bin' --data '$data' --only listing-peer"
bench_pair "information of 200 clips" "'$bin' --data '$data' --only info" "ffprobe loop" \
  "'$bin' --data '$data' --only info-peer"
bench_pair "information and thumbnails of 200 clips" "'$bin' --data '$data' --only info" "ffprobe+ffmpeg loop" \
  "'$bin' --data '$data' --only thumbs-peer"
bench_pair "information and thumbnails of 20 1080p clips" "'$bin' --data '$data' $hd --only info" \
  "ffprobe+ffmpeg loop" "'$bin' --data '$data' $hd --only thumbs-peer"
