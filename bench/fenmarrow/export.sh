#!/usr/bin/env bash
# Movie export of the editing program: a 60 s project of two 1280x720 clips overlapping by 2 s
# (cross-fade) with their sound, exported by `fenmarrow-tool export` as MPEG-4 profile 0, against
# one ffmpeg command line with the same composition (xfade fade, acrossfade), the same encoders,
# bit rates and threads, repeated and paired (bench/lib.sh, BENCH_REPEATS). Target: the median of
# the paired ratios at most 1.5 x ffmpeg's wall time.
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
ours_cmd="'$tool' export '$work/project.vid' '$work/ours.mp4' --format 1 --profile 0 --size 1280x720 --fps 25 >/dev/null"
# One export first: it gives the bit rates the peer is held to (and warms the file cache).
bash -c "$ours_cmd"
arate=$(ffprobe -v error -select_streams a:0 -show_entries stream=bit_rate -of csv=p=0 "$work/ours.mp4")
# libx264 writes its settings into the stream: the peer gets the same preset, threads and rate
# control (bit rate and buffer) as our encoder ran with.
x264opts=$(strings -n 20 "$work/ours.mp4" | grep -m1 -o 'options: .*' || true)
x264opt() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<" ${x264opts#options: }"; }
vrate=$(x264opt bitrate) vmax=$(x264opt vbv_maxrate) vbuf=$(x264opt vbv_bufsize) threads=$(x264opt threads)
if [ -z "$vrate" ] || [ -z "$threads" ]; then
  echo "fenmarrow export bench: no libx264 settings in our export" >&2
  exit 1
fi
rc="-b:v ${vrate}k"
[ -n "$vmax" ] && rc="$rc -maxrate ${vmax}k"
[ -n "$vbuf" ] && rc="$rc -bufsize ${vbuf}k"
peer_cmd="ffmpeg -nostdin -v error -y -i '$work/a.wmv' -i '$work/b.wmv' \
  -filter_complex '[0:v][1:v]xfade=transition=fade:duration=2:offset=29[v];[0:a][1:a]acrossfade=d=2[a]' \
  -map '[v]' -map '[a]' -t 60 -c:v libx264 -preset fast $rc -threads $threads -c:a aac -b:a $arate \
  '$work/ffmpeg.mp4'"
echo "libx264 on both sides: preset fast, $rc, $threads threads"
source "$here/bench/lib.sh"
bench_pair "export 60 s 1280x720 with a cross-fade" "$ours_cmd" "ffmpeg xfade+acrossfade" "$peer_cmd"
awk -v r="$BENCH_LAST_RATIO" 'BEGIN { printf "median ratio of wall times %.2f (target: at most 1.5)\n", r }'
