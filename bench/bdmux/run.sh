#!/usr/bin/env bash
# Clip building of a long AVC + AC-3 5.1 title (default 20 minutes of 1080p, BENCH_MINUTES for a
# longer run) with the library's AVC builder, paired with FFmpeg's transport-stream muxer in m2ts
# mode on the same elementary streams (and with tsMuxeR when TSMUXER names its program), and with
# `cat` of the inputs to a file on the same disc as the physical limit. The builder also writes
# the clip information and the entry points, which the peers do not.
# The title is one minute of 1080p23.976 x264 (about 20 Mbit/s) and AC-3 5.1, repeated: every
# minute starts with an IDR picture and its parameter sets, so the repeated stream is valid. The
# pictures have no B frames, since FFmpeg cannot stamp raw H.264 with B frames for muxing.
#   bench/bdmux/run.sh [BUILD_DIR]   (BUILD_DIR defaults to build/bench; work in BENCH_WORK or a
#   temporary folder that is removed at the end)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
source "$root/bench/lib.sh"
minutes=${BENCH_MINUTES:-20}
if [ -n "${BENCH_WORK:-}" ]; then
  work="$BENCH_WORK/bdmux-data"
  mkdir -p "$work"
else
  work=$(mktemp -d "$build/bdmux-work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 60 \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p -b:v 20M \
  -x264-params "aud=1:bluray-compat=1:keyint=24:bframes=0:force-cfr=1" -f h264 piece.264
ffmpeg -v error -y -f lavfi -i sine=f=440:r=48000 -t 60 -ac 6 -c:a ac3 -b:a 640k -f ac3 piece.ac3
rm -f long.264 long.ac3
for _ in $(seq "$minutes"); do cat piece.264 >> long.264; cat piece.ac3 >> long.ac3; done
rm -f piece.264 piece.ac3
mb=$(( ($(stat -c %s long.264) + $(stat -c %s long.ac3)) / 1000000 ))
echo "bdmux: $minutes minutes, $mb MB of input"

clean='rm -rf out ffmpeg.m2ts tsmuxer.m2ts cat.out; sync'
ours="'$build/bin/bdmux_bench' long.264 long.ac3 out"
bench_pair "clip build ${minutes} min vs ffmpeg" "$ours" "ffmpeg m2ts" \
  "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i long.264 -i long.ac3 -map 0 -map 1 -c copy \
   -mpegts_m2ts_mode 1 -muxrate 48000000 -f mpegts ffmpeg.m2ts" "$clean"
if [ -n "${TSMUXER:-}" ]; then
  printf 'MUXOPT --no-pcr-on-video-pid --new-audio-pes --vbr --vbv-len=500\nV_MPEG4/ISO/AVC, "%s", fps=23.976\nA_AC3, "%s"\n' \
    "$work/long.264" "$work/long.ac3" > bench.meta
  bench_pair "clip build ${minutes} min vs tsMuxeR" "$ours" "tsMuxeR" "'$TSMUXER' bench.meta tsmuxer.m2ts" "$clean"
fi
bench_pair "clip build ${minutes} min vs cat" "$ours" "cat to file" "cat long.264 long.ac3 > cat.out" "$clean"
bash -c "$clean"
rm -f long.264 long.ac3 bench.meta
