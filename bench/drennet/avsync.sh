#!/usr/bin/env bash
# A/V sync of the player measured from outside: a 10-s clip with a white flash and a 1 kHz beep at
# the start of every second is played by Drennet and by ffplay under Xvfb with a PulseAudio null
# sink; ffmpeg captures the screen (x11grab) and the sink's monitor (pulse), both stamped with the
# wall clock, in one run per player. For every flash measured (the monitor loses the first beeps
# while the sink wakes up) the beep's onset minus the flash's first bright frame must stay within
# 40 ms of ffplay's median, and Drennet's offset must not drift by more than 20 ms from the first
# flash to the last. The screen is taken at 100 frames a second. AVSYNC_KEEP=1 keeps the captures.
#   bench/drennet/avsync.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$build/bin/Drennet" ] || { echo "avsync: $build/bin/Drennet missing" >&2; exit 1; }
for tool in ffplay ffmpeg xvfb-run pulseaudio pactl; do
  command -v "$tool" >/dev/null || { echo "avsync: $tool missing" >&2; exit 1; }
done
work=$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/avsync.XXXXXX")
[ -n "${AVSYNC_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
clip="$work/flash.mp4"
ffmpeg -nostdin -loglevel error -f lavfi -i "color=c=black:s=640x360:r=25:d=10,format=yuv420p,geq=lum='if(eq(mod(N\,25)\,0)\,235\,16)':cb=128:cr=128" \
  -f lavfi -i "aevalsrc='if(lt(mod(t\,1)\,0.05)\,0.8*sin(2*PI*1000*t)\,0)':s=48000:d=10" \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -b:a 192k -shortest "$clip"
export XDG_RUNTIME_DIR="$work" HOME="$work" PULSE_RUNTIME_PATH="$work/pulse" DRENNET_BATCH=1
unset SDL_AUDIODRIVER

measure() { # NAME COMMAND...
  local name=$1
  shift
  xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    work=$1 name=$2
    shift 2
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
      -L "module-null-sink sink_name=avsync" -L "module-native-protocol-unix" >"$work/pulse-$name.log" 2>&1 &
    pa=$!
    for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl set-default-sink avsync
    ffmpeg -nostdin -loglevel error -y -thread_queue_size 512 -t 14 -f x11grab -framerate 100 -video_size 800x600 \
      -i "$DISPLAY" -thread_queue_size 512 -t 14 -f pulse -i avsync.monitor -map 0:v -map 1:a -copyts \
      -c:v libx264 -preset ultrafast -qp 0 -c:a pcm_s16le "$work/capture-$name.mkv" &
    cap=$!
    sleep 1.5
    "$@" >/dev/null 2>&1 || true
    wait "$cap" || true
    kill "$pa" 2>/dev/null || true
    wait "$pa" 2>/dev/null || true
  ' measure "$work" "$name" "$@"
  python3 "$here/avsync.py" "$work/capture-$name.mkv" >"$work/offsets-$name.txt"
}

measure drennet "$build/bin/Drennet" "$clip"
measure ffplay ffplay -v error -autoexit -x 640 -y 360 "$clip"
python3 - "$work/offsets-drennet.txt" "$work/offsets-ffplay.txt" <<'PY'
import sys
ours = [float(l.split()[2]) for l in open(sys.argv[1]) if l.strip()]
peer = [float(l.split()[2]) for l in open(sys.argv[2]) if l.strip()]
print("Drennet offsets (beep - flash, ms):", " ".join("%.0f" % x for x in ours))
print("ffplay  offsets (beep - flash, ms):", " ".join("%.0f" % x for x in peer))
import statistics
if len(ours) < 5 or len(peer) < 5:
    print("avsync: too few flashes measured (%d, %d)" % (len(ours), len(peer)))
    sys.exit(1)
reference = statistics.median(peer)
worst = max(abs(o - reference) for o in ours)
drift = ours[-1] - ours[0]
print("largest difference to ffplay's %.0f ms: %.0f ms; drift first to last: %.0f ms" % (reference, worst, drift))
if worst > 40 or abs(drift) > 20:
    print("avsync: outside the limits (40 ms to ffplay, 20 ms drift)")
    sys.exit(1)
print("avsync: within the limits")
PY
