#!/usr/bin/env bash
# Clip building of a long AVC + AC-3 set (default two hours, BENCH_MINUTES to change) with the
# library's AVC builder against FFmpeg's transport-stream muxer in m2ts mode on the same
# elementary streams; both figures are input MB/s of one run. The builder also writes the clip
# information and the entry points, which FFmpeg does not.
# The set is one minute of 1080p23.976 x264 (about 20 Mbit/s) and AC-3, repeated: every minute
# starts with an IDR picture and its parameter sets, so the repeated elementary stream is valid.
# The pictures have no B frames, since FFmpeg cannot stamp raw H.264 with B frames for muxing.
#   bench/bdmux/run.sh [BUILD_DIR]   (BUILD_DIR defaults to build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
minutes=${BENCH_MINUTES:-120}
work=${BENCH_WORK:-$build/bdmux-work}
mkdir -p "$work"
cd "$work"

if [ ! -s piece.264 ] || [ ! -s piece.ac3 ]; then
  ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 60 \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -b:v 20M \
    -x264-params "aud=1:bluray-compat=1:keyint=24:bframes=0:force-cfr=1" -f h264 piece.264
  ffmpeg -v error -y -f lavfi -i sine=f=440:r=48000 -t 60 -ac 2 -c:a ac3 -b:a 640k -f ac3 piece.ac3
fi
if [ ! -s long.264 ] || [ "$(cat long.minutes 2>/dev/null)" != "$minutes" ]; then
  rm -f long.264 long.ac3
  for _ in $(seq "$minutes"); do cat piece.264 >> long.264; cat piece.ac3 >> long.ac3; done
  echo "$minutes" > long.minutes
fi
mb=$(( ($(stat -c %s long.264) + $(stat -c %s long.ac3)) / 1000000 ))

rm -rf out
"$build/bin/bdmux_bench" long.264 long.ac3 out
rm -rf out

start=$(date +%s.%N)
ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i long.264 -i long.ac3 -map 0 -map 1 -c copy \
  -mpegts_m2ts_mode 1 -muxrate 48000000 -f mpegts ffmpeg.m2ts
end=$(date +%s.%N)
python3 -c "s=$end-$start; print('ffmpeg input_mb=%d seconds=%.2f mb_per_s=%.1f' % ($mb, s, $mb/s))"
rm -f ffmpeg.m2ts
