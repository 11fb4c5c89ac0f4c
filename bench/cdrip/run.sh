#!/usr/bin/env bash
# Ripping a whole audio CD: every track of a 10-minute BIN/CUE image (ten one-minute tones,
# written by disc-burn) transferred through the audio CD source into WAV files with
# transfer-run, against cd-paranoia -Z -B on the same image, both in one run. Ours must stay
# within 1.5 times the peer's wall time, with PCM identical to the peer's.
#   bench/cdrip/run.sh [BUILD_DIR]   (BUILD_DIR defaults to build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
work=${BENCH_WORK:-$build/cdrip-work}
rm -rf "$work/ours" "$work/peer" "$work/data"
mkdir -p "$work/peer"
cd "$work"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

if [ ! -s disc.cue ]; then
  args=()
  for n in $(seq 1 10); do
    sox -n -r 44100 -c 2 -b 16 "t$n.wav" synth 60 sine $((200 + 60 * n))
    args+=(--track "t$n.wav")
  done
  "$build/bin/disc-burn" --engine cd "${args[@]}" --drive "cue:$work/disc.cue" >/dev/null
fi

start=$(date +%s.%N)
"$build/bin/transfer-run" --target "CD de audio" --source cd --drive "cue:$work/disc.cue" \
  --tracks 1,2,3,4,5,6,7,8,9,10 >/dev/null
end=$(date +%s.%N)
ours=$(python3 -c "print($end-$start)")

start=$(date +%s.%N)
(cd peer && cd-paranoia -q -Z -B -d "$work/disc.cue" >/dev/null 2>&1)
end=$(date +%s.%N)
peer=$(python3 -c "print($end-$start)")

burn="$XDG_DATA_HOME/Castrona/Sarvodan/CD Audio Burning"
status=0
for n in $(seq 1 10); do
  mine="$burn/CD de audio - Pista $n.wav"
  theirs=$(printf "peer/track%02d.cdda.wav" "$n")
  if ! cmp -s <(sox "$mine" -t raw -) <(sox "$theirs" -t raw -); then
    echo "track $n: PCM differs from cd-paranoia's" >&2
    status=1
  fi
done
python3 - "$ours" "$peer" <<'PY' || status=1
import sys
ours, peer = float(sys.argv[1]), float(sys.argv[2])
ratio = ours / peer if peer > 0 else float("inf")
print("cdrip ours_s=%.2f cd-paranoia_s=%.2f ratio=%.2f (limit 1.5)" % (ours, peer, ratio))
sys.exit(0 if ratio <= 1.5 else 1)
PY
exit $status
