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
out=$("$build/bin/bench_kelvory" --data "${BENCH_WORK:-$build}/bench-data") || { echo "$out"; exit 1; }
echo "$out"
# the program takes the median of 30 repaints and of 3 rsvg-convert runs itself
source "$(cd "$(dirname "$0")/.." && pwd)/lib.sh"
ours=$(sed -n 's/^repaint.*median \([0-9.]*\) ms.*/\1/p' <<<"$out")
peer=$(sed -n 's/^rsvg-convert.*median \([0-9.]*\) ms.*/\1/p' <<<"$out")
ratio=$(sed -n 's/^ratio ours \/ rsvg-convert: \([0-9.]*\).*/\1/p' <<<"$out")
bench_record "cover view repaint 1920x1080" "$(python3 -c "print('%.4f' % ($ours / 1000))")" "rsvg-convert" \
  "$(python3 -c "print('%.4f' % ($peer / 1000))")" "$ratio" "-" "-" "-" "30/3"
