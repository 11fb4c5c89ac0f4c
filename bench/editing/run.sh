#!/usr/bin/env bash
# Film-strip benchmark: 20 clip ranges of a 1080p H.264 file (three frames each) through the video
# clip source against one ffmpeg run per frame, each side repeated and paired (bench/lib.sh). The
# engine is registered into a private registry folder first.
#   bench/editing/run.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
if [ ! -x "$build/bin/bench_filmstrip" ]; then
  echo "editing bench: $build/bin/bench_filmstrip missing (build with the bench preset)" >&2
  exit 1
fi
registry=$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/run.XXXXXX")
trap 'rm -rf "$registry"' EXIT
export SUITE_REGISTRY_DIR="$registry"
"$build/bin/regsvr" -s "$build/bin/libRavelin.so" >/dev/null
source "$(cd "$(dirname "$0")/.." && pwd)/lib.sh"
data="${BENCH_WORK:-$build}/bench-data"
bench_pair "film strips 20 ranges x 3 frames 1080p" "'$build/bin/bench_filmstrip' --data '$data' --only ours" \
  "ffmpeg per frame" "'$build/bin/bench_filmstrip' --data '$data' --only ffmpeg"
