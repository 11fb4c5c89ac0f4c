#!/usr/bin/env bash
# Capture of a sound input by the editing program: CAPTURE_SECONDS (default 600) at 48 kHz, mono,
# 16 bits, by our recording path (bench_capture: the recording dialog's worker, the recorder, the
# record writer feeding the audio engine) and by ffmpeg, from two real-time sources at once:
# - "paced": a lavfi 1 kHz tone, which our recorder paces to the wall clock ("lavfi:...") and
#   ffmpeg paces with -re;
# - "sound server": the monitor of a private PulseAudio null sink that a player feeds with the
#   tone (the sink's clock paces it, as a sound card's would), recorded by both sides at once
#   ("pulse:capture.monitor", `ffmpeg -f pulse`).
# Ours must lose no block (the recorder's own count), pass every frame from the worker to the WAV
# (soxi) and to the engine, and the WAV must hold the wall time its blocks cover x 48000 frames
# within one block (1024 frames). The covered time runs from the first recorded block to the last
# as they reach the writer (the record and "Conservar" buttons fall within a block in flight at
# either end). A sound device keeps its own clock, not the system's: PulseAudio's null sink runs
# about 62 ppm fast, so for it the limit is one block plus 100 ppm of the time, and the deviation
# is printed. Wall and CPU time of both sides are reported, with ffmpeg's frame counts for its -t.
# A benchmark of one run, not a test.
#   bench/fenmarrow/capture.sh [BUILD_DIR]        CAPTURE_SECONDS=20 for a short run
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
source "$(cd "$(dirname "$0")/.." && pwd)/lib.sh"
bench_require "$build/bin/bench_capture"
for tool in pulseaudio pactl ffmpeg soxi; do
  command -v "$tool" >/dev/null || { echo "capture bench: $tool missing (scripts/install-deps)" >&2; exit 1; }
done
seconds=${CAPTURE_SECONDS:-600}
rate=48000
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "capture bench: CAPTURE_SECONDS must be a whole number of seconds" >&2; exit 1; }
work=$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/fenmarrow-capture.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
export SUITE_REGISTRY_DIR="$work/registry" HOME="$work" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"
export PULSE_RUNTIME_PATH="$work/pulse" PULSE_STATE_PATH="$work/pulse" PULSE_SERVER="unix:$work/pulse.socket"
for lib in SuiteAudioEngine AudioEngineRecord; do "$build/bin/regsvr" -s "$build/bin/lib$lib.so" >/dev/null; done

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=yes --use-pid-file=no \
  -L "module-native-protocol-unix socket=$work/pulse.socket auth-anonymous=1" \
  -L "module-null-sink sink_name=capture rate=$rate channels=2" >"$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "capture bench: PulseAudio did not start" >&2; tail -n 5 "$work/pulse.log" >&2; exit 1; }
tone="sine=frequency=1000:sample_rate=$rate"
ffmpeg -nostdin -v error -f lavfi -i "$tone" -f pulse -device capture player 2>"$work/player.log" &
pids+=($!)
sleep 1

# side NAME COMMAND...: runs one side in the background under /usr/bin/time.
running=()
side() {
  local name=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/$name.time" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  running+=($!)
}
echo "capture of $seconds s at $rate Hz, paced lavfi tone and PulseAudio null sink at once (load: $(uptime | sed 's/.*load average: //'))"
side paced-ours "$build/bin/bench_capture" "lavfi:$tone" "$seconds" "$work/paced-ours.wav" "$rate" 16 1
side paced-peer ffmpeg -nostdin -v error -y -re -f lavfi -i "$tone" -t "$seconds" -ac 1 -c:a pcm_s16le "$work/paced-peer.wav"
side server-ours "$build/bin/bench_capture" pulse:capture.monitor "$seconds" "$work/server-ours.wav" "$rate" 16 1
side server-peer ffmpeg -nostdin -v error -y -f pulse -i capture.monitor -t "$seconds" -ac 1 -c:a pcm_s16le "$work/server-peer.wav"
status=0
for p in "${running[@]}"; do wait "$p" || status=1; done
if [ "$status" -ne 0 ]; then
  for f in "$work"/*.err; do [ -s "$f" ] && { echo "capture bench: $(basename "$f" .err):" >&2; tail -n 5 "$f" >&2; }; done
  exit 1
fi

checked=0
for source in paced server; do
  ppm=0
  [ "$source" = server ] && ppm=100
  python3 - "$work" "$source" "$seconds" "$rate" "$ppm" "$(soxi -s "$work/$source-ours.wav")" \
    "$(soxi -r "$work/$source-ours.wav")" "$(soxi -c "$work/$source-ours.wav")" "$(soxi -s "$work/$source-peer.wav")" <<'PY' || checked=1
import sys
work, source, seconds, rate, ppm, wav, wavRate, wavChannels, peerWav = sys.argv[1:]
seconds, rate, ppm, wav, peerWav = int(seconds), int(rate), int(ppm), int(wav), int(peerWav)
block = 1024  # frames of a mono block
peerName = {"paced": "ffmpeg -re lavfi", "server": "ffmpeg -f pulse"}[source]
ours = dict(kv.split("=") for kv in open("%s/%s-ours.out" % (work, source)).read().split())
def times(name):
    wall, user, system, peak = open("%s/%s-%s.time" % (work, source, name)).read().split()[-4:]
    return float(wall), float(user) + float(system), int(peak) // 1024
oursWall, oursCpu, oursMib = times("ours")
peerWall, peerCpu, peerMib = times("peer")
covered = float(ours["captured"])
expected = covered * rate
limit = block + covered * rate * ppm / 1e6
print("  %s, ours: %d frames in the WAV for %.4f s covered (%+.0f frames, %+.1f ppm, against %.0f; limit %.0f), "
      "record to keep %s s, worker %s, engine %s, lost blocks %s; wall %.2f s, CPU %.2f s, %d MiB"
      % (source, wav, covered, wav - expected, (wav - expected) / expected * 1e6, expected, limit, ours["seconds"],
         ours["frames"], ours["engine_frames"], ours["lost"], oursWall, oursCpu, oursMib))
print("  %s, %s -t %d: %d frames (%+d against %d); wall %.2f s, CPU %.2f s, %d MiB"
      % (source, peerName, seconds, peerWav, peerWav - seconds * rate, seconds * rate, peerWall, peerCpu, peerMib))
failures = []
if int(ours["lost"]) != 0:
    failures.append("the recorder lost %s blocks" % ours["lost"])
if abs(wav - expected) > limit:
    failures.append("the WAV holds %d frames, not %.0f within %.0f" % (wav, expected, limit))
if (wavRate, wavChannels) != (str(rate), "1"):
    failures.append("the WAV is %s Hz, %s channels" % (wavRate, wavChannels))
if not (int(ours["frames"]) == wav == int(ours["engine_frames"])):
    failures.append("worker, WAV and engine disagree: %s, %d, %s" % (ours["frames"], wav, ours["engine_frames"]))
with open("%s/%s.rows" % (work, source), "w") as rows:
    for what, a, b in (("wall", oursWall, peerWall), ("CPU", oursCpu, peerCpu)):
        ratio = a / b if b > 0 else float("inf")
        rows.write("capture %d s at 48 kHz, %s, %s\t%.3f\t%s\t%.3f\t%.3f\t%.3f-%.3f\t%d\t%d\t1\n"
                   % (seconds, source, what, a, peerName, b, ratio, ratio, ratio, oursMib, peerMib))
if failures:
    print("capture bench, %s: %s" % (source, "; ".join(failures)))
    sys.exit(1)
print("capture bench, %s: no block lost, the WAV matches the covered time" % source)
PY
  while IFS=$'\t' read -r -a row; do bench_record "${row[@]}"; done <"$work/$source.rows"
done
exit "$checked"
