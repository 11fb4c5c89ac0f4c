#!/usr/bin/env bash
# Builds the test audio CD in OUTDIR: disc.bin (three tracks of tones, 16-bit little-endian
# stereo at 44,100 Hz, made with sox), disc.cue describing it, and the track slices
# track1.raw ... track3.raw. Track lengths: 150, 90 and 75 sectors of 2,352 bytes.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
i=1
for track in "150 440" "90 1000" "75 2500"; do
  set -- $track
  samples=$(( $1 * 588 ))
  sox -q -r 44100 -c 2 -n -b 16 -e signed-integer -L -t raw "track$i.raw" synth "${samples}s" sine "$2" sine "$(( $2 * 3 / 2 ))" gain -3
  i=$(( i + 1 ))
done
cat track1.raw track2.raw track3.raw > disc.bin
cat > disc.cue <<X
FILE "disc.bin" BINARY
  TRACK 01 AUDIO
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    INDEX 01 00:02:00
  TRACK 03 AUDIO
    INDEX 01 00:03:15
X
