#!/usr/bin/env bash
# Media list benchmark, each side repeated and paired (bench/lib.sh): listing a folder of 10,000
# files against a QFileSystemModel listing, and filling the information (with thumbnails) of 200
# generated clips against a loop of ffprobe. The inputs are made in the work folder.
#   bench/medialist/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
source "$root/bench/lib.sh"
bin="$build/bin/bench_medialist"
bench_require "$bin"
data="${BENCH_WORK:-$build}/bench-data"
mkdir -p "$data"
bench_pair "list 10000 files" "'$bin' --data '$data' --only listing" "QFileSystemModel" \
  "'$bin' --data '$data' --only listing-peer"
bench_pair "information of 200 clips" "'$bin' --data '$data' --only info" "ffprobe loop" \
  "'$bin' --data '$data' --only info-peer"
