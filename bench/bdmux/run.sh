#!/usr/bin/env bash
# Clip building of a long AVC + AC-3 set (default two hours, BENCH_MINUTES to change) with the
# library's AVC builder against FFmpeg's transport-stream muxer in m2ts mode on the same
# elementary streams; both figures are input MB/s of one run. The builder also writes the clip
# information and the entry points, which FFmpeg does not.
#   bench/bdmux/run.sh [BUILD_DIR]   (BUILD_DIR defaults to build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
minutes=${BENCH_MINUTES:-120}
work=${BENCH_WORK:-$build/bdmux-work}
mkdir -p "$work"
cd "$work"

if [ ! -s piece.mkv ]; then
  # one minute of 1080p23.976 at about 20 Mbit/s with AC-3, with time stamps for FFmpeg's muxer
  ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -f lavfi -i sine=f=440:r=48000 -t 60 \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -b:v 20M \
    -x264-params "aud=1:bluray-compat=1:keyint=24:bframes=3:force-cfr=1" \
    -c:a ac3 -b:a 640k -ac 2 piece.mkv
fi
if [ ! -s long.mkv ] || [ "$(cat long.minutes 2>/dev/null)" != "$minutes" ]; then
  : > list.txt
  for _ in $(seq "$minutes"); do echo "file 'piece.mkv'" >> list.txt; done
  ffmpeg -v error -y -f concat -safe 0 -i list.txt -c copy long.mkv
  ffmpeg -v error -y -i long.mkv -map 0:v -c copy -bsf:v h264_mp4toannexb -f h264 long.264
  ffmpeg -v error -y -i long.mkv -map 0:a -c copy -f ac3 long.ac3
  echo "$minutes" > long.minutes
fi
mb=$(( ($(stat -c %s long.264) + $(stat -c %s long.ac3)) / 1000000 ))

sync
rm -rf out
"$build/bin/bdmux_bench" long.264 long.ac3 out

start=$(date +%s.%N)
ffmpeg -v error -y -i long.mkv -map 0 -c copy -mpegts_m2ts_mode 1 -muxrate 48000000 -f mpegts ffmpeg.m2ts
end=$(date +%s.%N)
python3 -c "s=$end-$start; print('ffmpeg input_mb=%d seconds=%.2f mb_per_s=%.1f' % ($mb, s, $mb/s))"
rm -f ffmpeg.m2ts
