#!/usr/bin/env bash
# Ripping a whole audio CD: every track of a 10-minute BIN/CUE image (ten one-minute tones,
# written by disc-burn) transferred through the audio CD source into WAV files with
# transfer-run, against cd-paranoia -Z -B on the same image, each side repeated and paired
# (bench/lib.sh). Ours must stay within 1.5 times the peer's wall time (median ratio), with PCM
# identical to the peer's.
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

source "$root/bench/lib.sh"
bench_pair "rip 10-minute CD image" "'$build/bin/transfer-run' --target 'CD de audio' --source cd --drive 'cue:$work/disc.cue' \
  --tracks 1,2,3,4,5,6,7,8,9,10 >/dev/null" "cd-paranoia -Z -B" \
  "cd '$work/peer' && cd-paranoia -q -Z -B -d '$work/disc.cue' >/dev/null 2>&1" \
  "rm -rf '$work/data' && rm -f '$work'/peer/*"
# one more run of each, untimed, for the comparison of the samples
rm -rf "$work/data" "$work"/peer/*
"$build/bin/transfer-run" --target "CD de audio" --source cd --drive "cue:$work/disc.cue" \
  --tracks 1,2,3,4,5,6,7,8,9,10 >/dev/null
(cd peer && cd-paranoia -q -Z -B -d "$work/disc.cue" >/dev/null 2>&1)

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
# ours must stay within 1.5 times the peer's time (median of the paired ratios)
python3 -c "import sys; sys.exit(0 if $BENCH_LAST_RATIO <= 1.5 else 1)" || {
  echo "cdrip: ratio $BENCH_LAST_RATIO over the limit of 1.5" >&2
  status=1
}
exit $status
