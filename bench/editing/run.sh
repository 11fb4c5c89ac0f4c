#!/usr/bin/env bash
# Editing benchmarks. Film strips: 20 clip ranges of a 1080p H.264 file (three frames each)
# through the video clip source against one ffmpeg run per frame, each side repeated and paired
# (bench/lib.sh); the export (below) against one ffmpeg command line, as a ratio in one run. The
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

# Export benchmark: a 30 s project of three clips at 720x576/25 with a fade, wipe 1 and an audio
# track, exported as MPEG-4 profile 0 through ravelin-tool, against one ffmpeg command line doing
# the same composition (xfade fade and wiperight, amix) with the same bit rates and threads.
"$build/bin/regsvr" -s "$build/bin/libWexbridge.so" >/dev/null
"$build/bin/regsvr" -s "$build/bin/libSuiteEffects.so" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$registry" "$work"' EXIT
for c in 0:red 1:blue 2:green; do
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=s=720x576:r=25:d=11" \
    -vf "drawbox=c=${c#*:}@0.5:t=fill" -c:v libx264 -pix_fmt yuv420p "$work/c${c%%:*}.mp4"
done
ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 "$work/tone.wav"
cat > "$work/project.txt" <<SCRIPT
track video
clip start=0 transition=0 $work/c0.mp4
clip start=10 transition=1 $work/c1.mp4
clip start=20 length=10 $work/c2.mp4
track audio
clip start=0 $work/tone.wav
SCRIPT
threads=$(nproc)
TIMEFORMAT="%R %U %S" # wall, user and system seconds of `time`
ours=$( { time "$build/bin/ravelin-tool" export "$work/project.txt" "$work/ours.mp4" --format 1 --profile 0 \
          --size 720x576 --fps 25 >/dev/null; } 2>&1 )
vrate=$(ffprobe -v error -select_streams v:0 -show_entries stream=bit_rate -of csv=p=0 "$work/ours.mp4")
arate=$(ffprobe -v error -select_streams a:0 -show_entries stream=bit_rate -of csv=p=0 "$work/ours.mp4")
theirs=$( { time ffmpeg -nostdin -v error -y -i "$work/c0.mp4" -i "$work/c1.mp4" -i "$work/c2.mp4" -i "$work/tone.wav" \
  -filter_complex "[0:v][1:v]xfade=transition=fade:duration=1:offset=10[ab];[ab][2:v]xfade=transition=wiperight:duration=1:offset=20[v];[3:a]amix=inputs=1:normalize=0[a]" \
  -map "[v]" -map "[a]" -t 30 -c:v libx264 -b:v "$vrate" -threads "$threads" -c:a aac -b:a "$arate" "$work/ffmpeg.mp4"; } 2>&1 )
read -r ow ou os <<<"$ours"
read -r tw tu ts <<<"$theirs"
awk -v ow="$ow" -v ou="$ou" -v os="$os" -v tw="$tw" -v tu="$tu" -v ts="$ts" 'BEGIN {
  oc = ou + os; tc = tu + ts
  printf "export 30 s at 720x576: ours %.2f s wall %.2f s CPU, ffmpeg %.2f s wall %.2f s CPU, ", ow, oc, tw, tc
  printf "ratio wall %.2f CPU %.2f (target: at most 1.5)\n", ow / tw, oc / tc }'
