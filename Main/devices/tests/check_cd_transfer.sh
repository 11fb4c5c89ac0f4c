#!/usr/bin/env bash
# The audio CD chain end to end: disc-burn writes a CUE/BIN image of two tones, transfer-run
# rips track 2 through the CD source (drive list, tasks, CDDA reader, WAV handler at 44.1 kHz)
# into the CD target's burn folder; sox compares the PCM with the tone it came from. A track
# the disc lacks is a failure that writes nothing.
set -u
DB=$1
TR=$2
W=$3
rm -rf "$W" && mkdir -p "$W" && cd "$W" || exit 1
export XDG_DATA_HOME="$W/data" XDG_CONFIG_HOME="$W/config"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
burn="$XDG_DATA_HOME/Castrona/Sarvodan/CD Audio Burning"

sox -n -r 44100 -c 2 -b 16 a.wav synth 5 sine 440
sox -n -r 44100 -c 2 -b 16 b.wav synth 6 sine 880
"$DB" --engine cd --track a.wav --track b.wav --drive "cue:$W/disc.cue" | grep -qx "result: ok" || fail "burn"

"$TR" --target "CD de audio" --source cd --drive "cue:$W/disc.cue" --tracks 2 >out.txt 2>&1 || fail "rip: $(cat out.txt)"
ripped=("$burn"/*.wav)
[ ${#ripped[@]} -eq 1 ] && [ -f "${ripped[0]}" ] || fail "not one WAV in the burn folder: ${ripped[*]}"
[ "$(soxi -r "${ripped[0]}")" = 44100 ] || fail "ripped WAV is not 44.1 kHz"
cmp -s <(sox "${ripped[0]}" -t raw -) <(sox b.wav -t raw -) || fail "ripped PCM differs from b.wav"

rm -f "$burn"/*.wav
if "$TR" --target "CD de audio" --source cd --drive "cue:$W/disc.cue" --tracks 3 >out.txt 2>&1; then
  fail "a missing track was reported as transferred"
fi
ls "$burn"/*.wav >/dev/null 2>&1 && fail "a missing track left a file"

# A mono file and a 5.1 file from the computer go into the burn folder as CD audio: stereo,
# 44.1 kHz, 16 bits, which the CD engine then accepts.
rm -f "$burn"/*.wav
sox -n -r 22050 -c 1 -b 16 mono.wav synth 3 sine 660
ffmpeg -v error -y -f lavfi -i "sine=f=330:d=3:r=48000" -af "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0" surround.wav
"$TR" --target "CD de audio" mono.wav surround.wav >out.txt 2>&1 || fail "computer to CD: $(cat out.txt)"
for f in "$burn"/*.wav; do
  [ "$(soxi -c "$f")" = 2 ] && [ "$(soxi -r "$f")" = 44100 ] && [ "$(soxi -b "$f")" = 16 ] ||
    fail "$(basename "$f") is $(soxi -c "$f") channels at $(soxi -r "$f") Hz, not CD audio"
done
[ "$(ls "$burn"/*.wav 2>/dev/null | wc -l)" = 2 ] || fail "not two WAVs in the burn folder"
tracks=()
for f in "$burn"/*.wav; do tracks+=(--track "$f"); done
"$DB" --engine cd "${tracks[@]}" --drive "cue:$W/second.cue" | grep -qx "result: ok" || fail "the CD engine refused the files"

[ $fails -eq 0 ] && rm -rf "$W"
exit $((fails > 0))
