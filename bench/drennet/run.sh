#!/usr/bin/env bash
# Player benchmark: a 10-s 1920 x 1080 H.264/AAC clip played by Drennet and by `ffplay -autoexit`
# in one Xvfb session of 1920 x 1080 with SDL's dummy sound driver, both windows 800 x 600: CPU
# seconds (user + system) as the timed figure, the peak resident size beside it; fails when
# Drennet needs more than 1.3 times ffplay's CPU time.
#   bench/drennet/run.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/lib.sh"
bench_require "$build/bin/Drennet"
for tool in ffplay ffmpeg xvfb-run; do
  command -v "$tool" >/dev/null || { echo "drennet bench: $tool missing" >&2; exit 1; }
done
work="${BENCH_WORK:-$build}/drennet-bench"
mkdir -p "$work"
clip="$work/clip1080.mp4"
[ -s "$clip" ] || ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc2=s=1920x1080:r=30:d=10" \
  -f lavfi -i "sine=f=1000:d=10" -c:v libx264 -profile:v high -pix_fmt yuv420p -c:a aac -b:a 128k -shortest "$clip"
# CPU seconds of one run, printed as the figure bench_pair takes.
cpu() {
  echo "t=\$(mktemp); /usr/bin/time -f '%U %S' -o \"\$t\" $1 >/dev/null 2>&1 || { rm -f \"\$t\"; exit 1; };" \
    "awk '{printf \"seconds=%.3f\\n\", \$1 + \$2}' \"\$t\"; rm -f \"\$t\""
}
export BENCH_TABLE BENCH_WORK BENCH_REPEATS
ours=$(cpu "env DRENNET_BATCH=1 '$build/bin/Drennet' '$clip'")
peer=$(cpu "ffplay -v error -autoexit -x 800 -y 600 '$clip'")
out=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  source "$3"
  bench_pair "play 1080p30 H.264/AAC 10 s (CPU s)" "$1" "ffplay -autoexit" "$2" || exit 1
  echo "ratio=$BENCH_LAST_RATIO"
' bench "$ours" "$peer" "$here/lib.sh") || { echo "$out"; exit 1; }
echo "${out%$'\n'ratio=*}"
ratio=${out##*ratio=}
if python3 -c "import sys; sys.exit(0 if float('$ratio') <= 1.3 else 1)"; then
  echo "drennet bench: CPU ratio $ratio (limit 1.3)"
else
  echo "drennet bench: CPU ratio $ratio exceeds 1.3" >&2
  exit 1
fi
# Start to first picture, pictures shown of the clip's, and exit after the clip's end, from the
# frame log (steady clock = CLOCK_MONOTONIC) of one more run.
SDL_AUDIODRIVER=dummy DRENNET_BATCH=1 DRENNET_FRAME_LOG="$work/frames.log" xvfb-run -a -s "-screen 0 1920x1080x24" \
  python3 - "$build/bin/Drennet" "$clip" "$work/frames.log" <<'PY'
import subprocess, sys, time
program, clip, log = sys.argv[1:4]
start = time.clock_gettime(time.CLOCK_MONOTONIC)
rc = subprocess.run([program, clip], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
end = time.clock_gettime(time.CLOCK_MONOTONIC)
rows = [tuple(map(float, l.split())) for l in open(log) if l.strip()]
total = len(subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time",
                            "-of", "csv=p=0", clip], capture_output=True, text=True).stdout.split())
clip_end = rows[0][1] + 10.0 if rows else end
print("  first picture %.0f ms after start; %d of %d pictures shown; exit %.0f ms after the clip's end; status %d"
      % ((rows[0][1] - start) * 1000 if rows else -1, len(rows), total, (end - clip_end) * 1000, rc))
PY
# A/V sync against ffplay's, measured from outside (needs PulseAudio).
"$(dirname "$0")/avsync.sh" "$build"
