#!/usr/bin/env bash
# The disc engines end to end through disc-burn, checked with independent tools: cd-info and
# cd-paranoia read the audio CD image, cmp compares what a stdio: drive received, isoinfo and
# udfinfo read an imaged DVD-Video folder. Bad inputs must end in "result: failed" or
# "result: cancelled" with a non-zero exit and leave nothing half-written.
set -u
DB=$1
W=$2
rm -rf "$W" && mkdir -p "$W" && cd "$W" || exit 1
export XDG_CONFIG_HOME="$W/config" # a private user profile: no emulated drives of the user
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
pcm() { sox "$1" -t raw -; }

sox -n -r 44100 -c 2 -b 16 a.wav synth 5 sine 440
sox -n -r 44100 -c 2 -b 16 b.wav synth 6 sine 880
sox -n -r 22050 -c 2 -b 16 low.wav synth 5 sine 440
sox -n -r 44100 -c 2 -b 16 short.wav synth 1 sine 330

# Audio CD image: two tracks at LSN 0 and 375, track 2 read back bit-identical.
out=$("$DB" --engine cd --track a.wav --track b.wav --drive "cue:$W/disc.cue")
[ $? -eq 0 ] && grep -qx "result: ok" <<<"$out" || fail "cd burn: $out"
info=$(cd-info --no-header --no-device-info --no-cddb --cue-file disc.cue 2>&1)
grep -Eq '^ +1: .* 000000 audio' <<<"$info" || fail "track 1 not at LSN 0: $info"
grep -Eq '^ +2: .* 000375 audio' <<<"$info" || fail "track 2 not at LSN 375: $info"
cd-paranoia -q -d disc.cue -w 2 t2.wav >/dev/null 2>&1 || fail "cd-paranoia cannot read track 2"
cmp -s <(pcm t2.wav) <(pcm b.wav) || fail "track 2 PCM differs from b.wav"
ls ./*.part >/dev/null 2>&1 && fail "temporary files left"

# A track under 4 s is padded with silence to 4 s: the next track starts at LSN 300.
"$DB" --engine cd --track short.wav --track a.wav --drive "cue:$W/pad.cue" >/dev/null || fail "padded burn"
cd-info --no-header --no-device-info --no-cddb --cue-file pad.cue 2>&1 | grep -Eq '^ +2: .* 000300 audio' ||
  fail "short track not padded to 4 s"

# Data image onto a stdio: drive, emptiness, erase.
mkdir -p src && head -c 3000000 /dev/urandom >src/data.bin && genisoimage -quiet -o x.iso src
"$DB" --engine dvd --burn-image x.iso --drive "stdio:$W/out.img" | grep -qx "result: ok" || fail "image burn"
cmp -s -n "$(stat -c %s x.iso)" x.iso out.img || fail "out.img differs from x.iso"
[ "$("$DB" --engine dvd --is-empty --drive "stdio:$W/out.img")" = "not empty" ] || fail "burnt drive not reported as not empty"
"$DB" --engine dvd --erase --drive "stdio:$W/out.img" | grep -qx "result: ok" || fail "erase"
[ "$("$DB" --engine dvd --is-empty --drive "stdio:$W/out.img")" = "empty" ] || fail "erased drive not reported as empty"
[ "$("$DB" --engine dvd --is-empty --drive "$W/new.iso")" = "empty" ] || fail "an image path is not reported as empty"

# DVD-Video folder: VIDEO_TS and AUDIO_TS only, ISO 9660 and UDF.
if command -v dvdauthor >/dev/null && command -v ffmpeg >/dev/null; then
  ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i sine=f=440:sample_rate=48000 \
    -t 1 -target pal-dvd v.mpg
  VIDEO_FORMAT=PAL dvdauthor -o vf -t v.mpg >/dev/null 2>&1 && VIDEO_FORMAT=PAL dvdauthor -o vf -T >/dev/null 2>&1
  echo notes >vf/notes.txt
  "$DB" --engine bd --burn-folder vf --drive "stdio:$W/folder.img" 2>/dev/null | grep -qx "result: ok" || fail "folder burn"
  listing=$(isoinfo -l -i folder.img)
  grep -q "VTS_01_1.VOB" <<<"$listing" || fail "VIDEO_TS missing from the folder image"
  grep -qi "notes" <<<"$listing" && fail "a root entry other than VIDEO_TS/AUDIO_TS was imaged"
  udfinfo folder.img >/dev/null 2>&1 || fail "folder image has no UDF file system"
fi

# Bad inputs: failed or cancelled, non-zero, no "result: ok".
bad() {
  local want=$1 code=$2
  shift 2
  local out rc
  out=$("$DB" "$@" 2>/dev/null)
  rc=$?
  [ $rc -eq "$code" ] || fail "$* exited $rc, not $code: $out"
  grep -q "^result: $want" <<<"$out" || fail "$*: no 'result: $want': $out"
  grep -qx "result: ok" <<<"$out" && fail "$*: reported ok"
}
bad failed 1 --engine cd --track low.wav --drive "cue:$W/low.cue"
[ -e low.cue ] || [ -e low.bin ] && fail "a refused track left an image"
bad failed 1 --engine cd --track a.wav --drive "stdio:$W/audio.img"
bad failed 1 --engine cd --drive "cue:$W/empty.cue"
bad failed 1 --engine cd --track a.wav --track b.wav --drive "cue:$W/tiny.cue" --capacity 1000000
bad failed 1 --engine cd --track a.wav --drive "cue:$W/missing-folder/d.cue"
bad failed 1 --engine dvd --burn-image x.iso --drive stdio:/dev/full
bad failed 1 --engine dvd --burn-image x.iso --drive "stdio:$W/small.img" --capacity 1000000
[ -e small.img ] && fail "an image too large for the medium was written"
bad failed 1 --engine dvd --burn-image x.iso --drive "cue:$W/data.cue"
bad failed 1 --engine dvd --burn-folder src --drive "stdio:$W/nofolder.img"
truncate -s 1G big.iso
bad cancelled 3 --engine dvd --burn-image big.iso --drive "stdio:$W/big.img" --cancel-after 0.2

[ $fails -eq 0 ] && rm -rf "$W"
exit $((fails > 0))
