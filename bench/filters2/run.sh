#!/usr/bin/env bash
# Signal-processing and reader benchmark: the resampler against libsoxr at comparable quality,
# the FFT against direct FFTW calls and the VOB reader over a large title against cat, as ratios.
#   bench/filters2/run.sh [BUILD_DIR]
set -euo pipefail
build="${1:-build/bench}"
if [ ! -x "$build/bin/bench_filters2" ]; then
  echo "filters2 bench: $build/bin/bench_filters2 missing (build with the bench preset)" >&2
  exit 1
fi
"$build/bin/bench_filters2" "${@:2}"
