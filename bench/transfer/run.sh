#!/usr/bin/env bash
# Transfer benchmark: one transfer per output format through transfer-run (the real document,
# devices, handlers and codec components) against the ffmpeg command line producing the same
# codecs, sizes and bit rates, each side repeated and paired (bench/lib.sh).
#   bench/transfer/run.sh [build-dir] [seconds]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
seconds="${2:-10}"
tool="$build/bin/transfer-run"
if [ ! -x "$tool" ]; then
  echo "bench/transfer/run.sh: $tool missing (build the bench preset first)" >&2
  exit 1
fi
work="$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/run.XXXXXX")"
trap 'rm -rf "$work"' EXIT
input="$work/input.mp4"
ffmpeg -v error -y -f lavfi -i "testsrc2=size=640x480:rate=25" -f lavfi -i "sine=frequency=440:sample_rate=48000" \
  -t "$seconds" -c:v libx264 -preset fast -pix_fmt yuv420p -c:a aac -ac 2 "$input"

source "$(cd "$(dirname "$0")/.." && pwd)/lib.sh"

# name | format | profile | ffmpeg output options
cases=(
  "MPEG-2 DVD PAL|0|1|-vf scale=720:576 -r 25 -c:v mpeg2video -b:v 8000k -c:a mp2 -b:a 192k -ar 48000 -f dvd out.mpeg"
  "MPEG-4 computer|1|0|-c:v libx264 -b:v 4000k -c:a aac -b:a 128k out.mp4"
  "FLV low|2|0|-vf scale=320:240 -c:v libx264 -b:v 400k -c:a aac -b:a 64k -ar 22050 out.flv"
  "3GP H.263 176x144|3|1|-vf scale=176:144 -r 25 -c:v h263 -b:v 284k -c:a aac -b:a 32k -ar 22050 out.3gp"
  "QuickTime|4|0|-c:v libx264 -b:v 4000k -c:a aac -b:a 128k out.mov"
  "AVI DivX|5|0|-r 25 -c:v mpeg4 -vtag DX50 -c:a aac out.avi"
  "AVI DV PAL|5|1|-vf scale=720:576 -r 25 -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ar 48000 out.avi"
  "WMV 320x240|6|0|-vf scale=320:240 -c:v wmv2 -c:a wmav2 -ar 44100 -b:a 64k out.wmv"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name format profile ffargs <<<"$c"
  mkdir -p "$work/ours" "$work/ref"
  bench_pair "transfer $name" "'$tool' --target 'Mi PC' --format '$format' --profile '$profile' --out '$work/ours' '$input'" \
    "ffmpeg" "cd '$work/ref' && ffmpeg -v error -y -i '$input' $ffargs" "rm -f '$work'/ours/* '$work'/ref/*" ||
    echo "transfer $name: failed" >&2
done
