#!/usr/bin/env bash
# Movie export of the editing program: a 60 s project of two 1280x720 clips overlapping by 2 s
# (cross-fade) with their sound, exported by `fenmarrow-tool export` as MPEG-4 profile 0, against
# one ffmpeg command line with the same composition (xfade fade, acrossfade), the same encoders,
# bit rates and threads, in one run. Target: ours at most 1.5 x ffmpeg's wall time.
#   bench/fenmarrow/export.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
tool="$build/bin/fenmarrow-tool"
if [ ! -x "$tool" ]; then
  echo "fenmarrow export bench: $tool missing (build with the bench preset)" >&2
  exit 1
fi
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/fmexport.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SUITE_REGISTRY_DIR="$work/registry" SDL_AUDIODRIVER=dummy
for lib in Ravelin Wexbridge AudioEngineEffects; do "$build/bin/regsvr" -s "$build/bin/lib$lib.so" >/dev/null; done
for c in a:red:440 b:blue:660; do
  IFS=: read -r name colour hz <<<"$c"
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=s=1280x720:r=25:d=31" -f lavfi -i "sine=frequency=$hz:sample_rate=44100:d=31" \
    -vf "drawbox=c=$colour@0.4:t=fill" -c:v wmv2 -b:v 4M -c:a wmav2 -ac 2 -f asf "$work/$name.wmv"
done
PYTHONPATH="$here/tools/fenmarrow-tool/tests" python3 - "$work" <<'PY'
import sys
import vidfile as V
w, S = sys.argv[1], 10_000_000
def clip(p, b, e):
    return {"path": f"{w}/{p}", "begin": b, "end": e, "crop_begin": 0, "crop_end": e - b, "transition": 0}
t = V.new_project_tracks()
t[0] = V.track("video", 120, "Pista de vídeo", [clip("a.wmv", 0, 31 * S), clip("b.wmv", 29 * S, 60 * S)])
open(f"{w}/project.vid", "wb").write(V.project(t))
PY
threads=$(nproc)
TIMEFORMAT="%R %U %S"
ours=$( { time "$tool" export "$work/project.vid" "$work/ours.mp4" --format 1 --profile 0 --size 1280x720 --fps 25; } 2>&1 | tail -n 1)
vrate=$(ffprobe -v error -select_streams v:0 -show_entries stream=bit_rate -of csv=p=0 "$work/ours.mp4")
arate=$(ffprobe -v error -select_streams a:0 -show_entries stream=bit_rate -of csv=p=0 "$work/ours.mp4")
theirs=$( { time ffmpeg -nostdin -v error -y -i "$work/a.wmv" -i "$work/b.wmv" \
  -filter_complex "[0:v][1:v]xfade=transition=fade:duration=2:offset=29[v];[0:a][1:a]acrossfade=d=2[a]" \
  -map "[v]" -map "[a]" -t 60 -c:v libx264 -preset fast -b:v "$vrate" -threads "$threads" -c:a aac -b:a "$arate" \
  "$work/ffmpeg.mp4"; } 2>&1 | tail -n 1)
read -r ow ou os <<<"$ours"
read -r tw tu ts <<<"$theirs"
awk -v ow="$ow" -v ou="$ou" -v os="$os" -v tw="$tw" -v tu="$tu" -v ts="$ts" 'BEGIN {
  printf "export 60 s at 1280x720 with a cross-fade: ours %.2f s wall %.2f s CPU, ffmpeg %.2f s wall %.2f s CPU, ", ow, ou + os, tw, tu + ts
  printf "ratio wall %.2f (target: at most 1.5)\n", ow / tw }'
