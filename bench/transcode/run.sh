#!/usr/bin/env bash
# Transcode benchmark: H.264+AAC MP4 to H.264+AAC MP4 through our graph against the ffmpeg
# command line with the same encoder settings and threads, as wall and CPU time ratios.
#   bench/transcode/run.sh [BUILD_DIR] [input.mp4]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
shift || true
if [ ! -x "$build/bin/bench_transcode" ]; then
  echo "transcode bench: $build/bin/bench_transcode missing (build with the bench preset)" >&2
  exit 1
fi
"$build/bin/bench_transcode" --data "${BENCH_WORK:-$build}/bench-data" "$@"
