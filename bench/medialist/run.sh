#!/usr/bin/env bash
# Media list benchmark: listing 10,000 files against QFileSystemModel and the information
# worker over 200 clips against a loop of ffprobe, as ratios.
#   bench/medialist/run.sh [BUILD_DIR]
set -euo pipefail
build="${1:-build/bench}"
if [ ! -x "$build/bin/bench_medialist" ]; then
  echo "medialist bench: $build/bin/bench_medialist missing (build with the bench preset)" >&2
  exit 1
fi
"$build/bin/bench_medialist" --data "$build/bench-data"
