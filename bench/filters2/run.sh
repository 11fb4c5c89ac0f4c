#!/usr/bin/env bash
# Signal-processing and reader benchmark, each side repeated and paired (bench/lib.sh): the
# resampler against libsoxr at medium quality, the FFT against FFTW with measured plans, and the
# VOB reader over a 1.5 GiB title against cat. The title is made in the work folder and removed.
#   bench/filters2/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
source "$root/bench/lib.sh"
bin="$build/bin/bench_filters2"
bench_require "$bin"
work=$(mktemp -d "${BENCH_WORK:-$build}/filters2.XXXXXX")
trap 'rm -rf "$work"' EXIT
# our FFT plans once into the wisdom of a private cache folder, as a user's first run does; the
# FFTW side starts from the same wisdom, so both run the same measured plans (see FftPeer)
export XDG_CACHE_HOME="$work/cache"
"$bin" "$work" fft ours >/dev/null
bench_pair "resample 5 x 120 s stereo 44.1->48 kHz" "'$bin' '$work' resample ours" "libsoxr MQ" "'$bin' '$work' resample peer"
bench_pair "FFT 1024 fwd+inv x 400000" "'$bin' '$work' fft ours" "FFTW measured" "'$bin' '$work' fft peer"
bench_pair "VOB reader 1.5 GiB title" "'$bin' '$work' vob ours" "cat" "'$bin' '$work' vob peer"
