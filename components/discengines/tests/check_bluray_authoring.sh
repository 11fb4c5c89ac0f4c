#!/usr/bin/env bash
# The Blu-ray chain end to end: two clips (one with mono sound) transferred to the Blu-ray target
# by transfer-run, authored by disc-burn's Blu-ray engine into a UDF image and onto a stdio: drive,
# checked with independent tools: bd_info reads the titles, first play and volume, ffprobe the
# clips' streams and durations, udfinfo the UDF revision, libbluray (through the authoring tests'
# bdcheck) plays the menu and its buttons, python reads the movie objects. Authoring again with fewer titles leaves
# only their clips; a title without its WAV, a video the library refuses and a cancel fail with a
# non-zero exit and leave no image; the preview is a 1920x1080 PNG.
set -u
DB=$1
TR=$2
W=$3
rm -rf "$W" && mkdir -p "$W" && cd "$W" || exit 1
export XDG_CONFIG_HOME="$W/config" XDG_DATA_HOME="$W/data"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
BURN="$XDG_DATA_HOME/Castrona/Sarvodan/Blu-Ray Video Burning"

ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=f=440:sample_rate=44100 \
  -t 2 -c:v libx264 -c:a aac -ac 1 -shortest a.mp4
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=640x360:rate=30 -f lavfi -i sine=f=660:sample_rate=48000 \
  -t 3 -c:v libx264 -c:a aac -ac 2 -shortest b.mp4

"$TR" --target "Vídeo Blu-Ray" a.mp4 b.mp4 >tr.log 2>&1 || fail "transfer-run: $(tail -3 tr.log)"
for n in a b; do
  [ -f "$BURN/$n.mpv" ] && [ -f "$BURN/$n.wav" ] || fail "$n.mpv and $n.wav not in the burn folder"
  wav=$(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$BURN/$n.wav")
  [ "$wav" = "pcm_s16le,48000,2" ] || fail "$n.wav is $wav"
done

mkdir -p AUTHOR
out=$("$DB" --engine bd --title "$BURN/a.mpv" --title "$BURN/b.mpv" --volume BARBD --folder AUTHOR --image out.iso 2>/dev/null)
[ $? -eq 0 ] && grep -qx "result: ok" <<<"$out" || fail "authoring: $out"
info=$(bd_info out.iso 2>/dev/null)
grep -q "HDMV titles *: 3" <<<"$info" || fail "bd_info titles (menu and two): $info"
grep -q "First Play supported: yes" <<<"$info" || fail "no first play: $info"
grep -q "Volume Identifier *: BARBD" <<<"$info" || fail "volume: $info"
udfinfo out.iso 2>/dev/null | grep -qx "udfrev=2.50" || fail "udf revision"
clips=(AUTHOR/BDMV/STREAM/*.m2ts)
# Clip 0 is the menu; the titles follow.
[ ${#clips[@]} -eq 3 ] || fail "${#clips[@]} clips in STREAM"
expect=(0 2 3)
for i in 1 2; do
  f=${clips[$i]}
  v=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height -of csv=p=0 "$f" | head -1 | sed "s/,*$//")
  a=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$f" | head -1)
  d=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$f")
  [ "$v" = "mpeg2video,1920,1080" ] || fail "$f video: $v"
  [ "$a" = "pcm_bluray" ] || fail "$f audio: $a"
  python3 -c "import sys; sys.exit(abs(float('$d') - ${expect[$i]}) > 0.2)" || fail "$f lasts $d, not ${expect[$i]} s"
done
ls -A | grep -q '^\.out\.iso' && fail "temporary image folder left"
# The navigation as MovieObject.bdmv holds it: object 0 (first play and top menu) jumps to disc
# title 1, the menu, whose object 1 plays playlist 0; object k plays playlist k-1 and jumps back.
python3 - AUTHOR/BDMV/MovieObject.bdmv 2 <<'PY' || fail "movie objects do not play the menu and the titles"
import struct, sys
d = open(sys.argv[1], 'rb').read()
titles = int(sys.argv[2])
assert d[:4] == b'MOBJ'
count = struct.unpack_from('>H', d, 48)[0]
assert count == titles + 2, count
at, cmds = 50, []
for _ in range(count):
    n = struct.unpack_from('>H', d, at + 2)[0]
    cmds.append([d[at + 4 + 12 * i:at + 16 + 12 * i] for i in range(n)])
    at += 4 + 12 * n
jump_menu = bytes.fromhex('2181000000000001')
assert cmds[0][0][:8] == jump_menu, cmds[0][0].hex()
for k in range(1, count):
    assert cmds[k][0][0] == 0x22 and struct.unpack_from('>I', cmds[k][0], 4)[0] == k - 1, (k, cmds[k][0].hex())
    assert k == 1 or cmds[k][1][:8] == jump_menu, (k, [c.hex() for c in cmds[k]])
PY
# libbluray plays the disc: first play shows the menu with one button per title; DOWN and ENTER
# play the second title (disc title 3).
BDCHECK="$(dirname "$DB")/bdcheck"
if [ -x "$BDCHECK" ]; then
  play=$("$BDCHECK" menu AUTHOR "$W/draw" 400 down enter 2>&1)
  grep -q "event=TITLE param=1$" <<<"$play" || fail "first play does not show the menu"
  [ "$(grep -c '^draw=' <<<"$play")" -ge 2 ] || fail "the menu page draws no buttons"
  sed -n '/key=enter/,$p' <<<"$play" | grep -q "event=TITLE param=3$" || fail "the menu's second button does not play title 2"
else
  fail "bdcheck (libbluray player of the authoring tests) not built"
fi

# Authoring again with one title: the earlier disc's third clip is gone (the menu and one title).
"$DB" --engine bd --title "$BURN/b.mpv" --folder AUTHOR --image one.iso >/dev/null 2>&1 || fail "authoring one title"
left=$(ls AUTHOR/BDMV/STREAM | wc -l)
[ "$left" -eq 2 ] || fail "$left clips in STREAM after authoring one title"

# A burn onto a drive: the image is written to the stdio: file and read back by bd_info.
"$DB" --engine bd --title "$BURN/a.mpv" --folder AUTHOR --drive "stdio:$W/disc.img" >/dev/null 2>&1 || fail "burn to stdio:"
bd_info disc.img 2>/dev/null | grep -q "HDMV titles *: 2" || fail "burnt disc not read by bd_info"

# A title without its WAV, a video the library refuses, an image in a missing folder, a cancel.
cp "$BURN/a.mpv" nowav.mpv
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -t 1 -c:v mpeg4 -f mp4 m4.mpv
cp "$BURN/a.wav" m4.wav
for case in "nowav.mpv:nowav.wav" "m4.mpv:Process fails"; do
  title=${case%%:*}
  want=${case#*:}
  out=$("$DB" --engine bd --title "$title" --folder AUTHOR --image bad.iso 2>/dev/null)
  [ $? -ne 0 ] || fail "$title: exit 0"
  grep -q "^result: failed: .*$want" <<<"$out" || fail "$title: $(tail -1 <<<"$out")"
done
"$DB" --engine bd --title "$BURN/a.mpv" --folder AUTHOR --image "$W/missing/x.iso" >/dev/null 2>&1 && fail "image in a missing folder"
out=$("$DB" --engine bd --title "$BURN/a.mpv" --title "$BURN/b.mpv" --folder AUTHOR --image bad.iso --cancel-after 0 2>/dev/null)
[ $? -eq 3 ] && grep -qx "result: cancelled" <<<"$out" || fail "cancel: $out"
[ -e bad.iso ] && fail "a failed or cancelled job left an image"
[ -f AUTHOR/BDMV/STREAM/00000.m2ts ] || fail "a failed job removed the disc authored before"

"$DB" --engine bd --title "$BURN/a.mpv" --title "$BURN/b.mpv" --preview p.png >/dev/null 2>&1 || fail "preview"
python3 - p.png <<'PY' || fail "preview is not a 1920x1080 PNG"
import struct, sys
d = open(sys.argv[1], 'rb').read(24)
assert d[:8] == b'\x89PNG\r\n\x1a\n' and struct.unpack('>II', d[16:24]) == (1920, 1080)
PY

[ $fails -eq 0 ] && echo "all Blu-ray authoring checks passed"
exit $((fails > 0))
