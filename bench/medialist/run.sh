#!/usr/bin/env bash
# Media list benchmark: listing a folder of 10,000 files against a QFileSystemModel listing, and
# filling the information of 200 generated clips against a loop of ffprobe, as ratios in one run.
#   bench/medialist/run.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
if [ ! -x "$build/bin/bench_medialist" ]; then
  echo "medialist bench: $build/bin/bench_medialist missing (build with the bench preset)" >&2
  exit 1
fi
"$build/bin/bench_medialist" --data "${BENCH_WORK:-$build}/bench-data"
