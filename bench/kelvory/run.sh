#!/usr/bin/env bash
# Cover view benchmark: a 1920 x 1080 repaint with 20 objects and four 12-megapixel pictures
# against rsvg-convert of the same scene, as a ratio; fails when a repaint reaches 16 ms.
#   bench/kelvory/run.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
if [ ! -x "$build/bin/bench_kelvory" ]; then
  echo "kelvory bench: $build/bin/bench_kelvory missing (build with the bench preset)" >&2
  exit 1
fi
mkdir -p "${BENCH_WORK:-$build}/bench-data"
"$build/bin/bench_kelvory" --data "${BENCH_WORK:-$build}/bench-data"
