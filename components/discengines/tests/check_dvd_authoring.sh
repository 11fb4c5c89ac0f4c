#!/usr/bin/env bash
# The DVD engine's authoring end to end through disc-burn and menu-template, checked with
# independent tools: lsdvd lists the titles of the image, isoinfo reads its volume id and root and
# extracts the menu VOB, whose first navigation pack must carry one button per title; ffprobe
# names the menu's streams; udfinfo reads the UDF side; python reads the preview PNG's pixels and
# the .menu record with struct. Bad inputs must fail (or be cancelled) with a non-zero exit and no
# image left.
set -u
DB=$1
MT=$2
W=$3
rm -rf "$W" && mkdir -p "$W" && cd "$W" || exit 1
export XDG_CONFIG_HOME="$W/config"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
pal() { ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=f=440:sample_rate=48000 \
  -t "$1" -target pal-dvd -b:v 1500k "$2"; }

pal 6 a.mpg && pal 9 b.mpg && pal 12 c.mpg
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=30000/1001 -f lavfi -i sine=f=440:sample_rate=48000 \
  -t 3 -target ntsc-dvd n.mpg
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v mpeg4 m4.mp4

# The factory preset as a .menu file, read back with an independent struct reader.
"$MT" --preset 0 p0.menu || fail "menu-template --preset 0"
python3 - p0.menu <<'PY' || fail "p0.menu record"
import struct, sys, os
d = open(sys.argv[1], 'rb').read()
assert len(d) == 684, len(d)
face = d[0:64].decode('utf-16-le').split('\0')[0]
assert face == 'Arial', face
assert struct.unpack_from('<i', d, 64)[0] == 36
assert struct.unpack_from('<i', d, 72)[0] == 1
assert d[680:684] == bytes([0x00, 0x3E, 0x80, 0x00]), d[680:684]
pic = d[160:680].decode('utf-16-le').split('\0')[0]
assert pic.endswith('Blue Spark.jpg') and os.path.isfile(pic), pic
PY
"$MT" --dump p0.menu | python3 -c '
import json, sys
j = json.load(sys.stdin)
assert j["heading"]["face"] == "Arial" and j["heading"]["bold"] and j["heading"]["size"] == 36, j
assert j["heading"]["color"] == "#EBF596" and j["background"] == "#003E80", j
' || fail "menu-template --dump"

# Three titles with the menu into an ISO image.
mkdir -p BURN && touch BURN/stray.mpeg
out=$("$DB" --engine dvd --title a.mpg --title b.mpg --title c.mpg --volume "MIS VIDEOS" --menu p0.menu \
  --folder BURN --image out.iso 2>/dev/null)
[ $? -eq 0 ] && grep -qx "result: ok" <<<"$out" || fail "authoring: $out"
lengths=$(lsdvd out.iso 2>/dev/null | sed -n 's/^Title: \([0-9]*\), Length: \([0-9:.]*\).*/\1 \2/p' | tr '\n' ',')
[ "$lengths" = "01 00:00:06.000,02 00:00:09.000,03 00:00:12.000," ] || fail "lsdvd titles: $lengths"
isoinfo -d -i out.iso | grep -qx "Volume id: MIS VIDEOS" || fail "volume id"
root=$(isoinfo -f -i out.iso | grep -c '^/[^/]*$')
isoinfo -f -i out.iso | grep -q '^/stray' && fail "a root file of the burn folder is on the image"
[ "$root" -eq 2 ] || fail "image root holds $root entries, not VIDEO_TS and AUDIO_TS"
udfinfo out.iso 2>/dev/null | grep -q "udfrev=1.02" || fail "udf revision"
isoinfo -x '/VIDEO_TS/VIDEO_TS.VOB;1' -i out.iso >menu.vob
python3 -c '
d = open("menu.vob", "rb").read()
hli = 0x2D + 0x60  # PCI highlight information: general part 22 bytes, colours 24, then 18 per button
assert d[hli + 0x11] == 3, d[hli + 0x11]
rows = []
for i in range(3):
    b = d[hli + 46 + 18 * i:hli + 64 + 18 * i]
    x0, x1 = ((b[0] & 0x3F) << 4) | (b[1] >> 4), ((b[1] & 3) << 8) | b[2]
    y0, y1 = ((b[3] & 0x3F) << 4) | (b[4] >> 4), ((b[4] & 3) << 8) | b[5]
    assert 0 <= x0 < x1 < 720 and 0 <= y0 < y1 < 576, (i, x0, x1, y0, y1)
    rows.append(y0)
assert rows == sorted(rows) and len(set(rows)) == 3, rows
' || fail "menu navigation pack does not hold three buttons one under the other"
streams=$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 menu.vob | tr '\n' ' ')
grep -q mpeg2video <<<"$streams" && grep -q dvd_subtitle <<<"$streams" || fail "menu streams: $streams"
ls -A | grep -q '^\.out\.iso' && fail "temporary image left"
ls -A BURN | grep -q '^\.dvd-menu' && fail "menu work folder left"

# A heading in other than ASCII: the volume id keeps printable ASCII only, 32 characters at most.
"$DB" --engine dvd --title a.mpg --volume "Vídeos de €l verano de 2024 en la playa" --folder BURN --image u.iso \
  >/dev/null 2>&1 || fail "authoring with a non-ASCII name"
# (isoinfo -d shortens long ids; the primary volume descriptor's 32 bytes are read directly)
id=$(dd if=u.iso bs=1 skip=$((16 * 2048 + 40)) count=32 2>/dev/null)
[ "$id" = "V_deos de _l verano de 2024 en l" ] || fail "volume id of a non-ASCII name: '$id'"

# Previews: PAL and NTSC sizes, the heading drawn in the upper part, a plain colour background.
printf '' >solid.menu
python3 - <<'PY'
import struct
d = bytearray(684)
d[0:10] = 'Arial'.encode('utf-16-le')
struct.pack_into('<iiiI', d, 64, 40, 0, 1, 0x00FFFFFF)
d[80:90] = 'Arial'.encode('utf-16-le')
struct.pack_into('<iiiI', d, 144, 30, 0, 0, 0x00FFFFFF)
struct.pack_into('<I', d, 680, 0x00204080)  # RGB(128, 64, 32)
open('solid.menu', 'wb').write(d)
PY
"$DB" --engine dvd --title a.mpg --title b.mpg --volume "MIS VIDEOS" --menu solid.menu --preview pal.png >/dev/null 2>&1 ||
  fail "preview"
"$DB" --engine dvd --title a.mpg --volume "X" --menu solid.menu --video-system ntsc --preview ntsc.png >/dev/null 2>&1 ||
  fail "ntsc preview"
size() { ffprobe -v error -show_entries stream=width,height -of csv=p=0:s=x "$1"; }
[ "$(size pal.png)" = "720x576" ] || fail "pal preview size $(size pal.png)"
[ "$(size ntsc.png)" = "720x480" ] || fail "ntsc preview size $(size ntsc.png)"
ffmpeg -nostdin -loglevel error -i pal.png -f rawvideo -pix_fmt rgb24 pal.rgb
python3 - <<'PY' || fail "preview pixels"
d = open('pal.rgb', 'rb').read()
px = lambda x, y: tuple(d[(y * 720 + x) * 3:(y * 720 + x) * 3 + 3])
bg = (128, 64, 32)
assert px(5, 5) == bg and px(715, 570) == bg, px(5, 5)
white = lambda x0, y0, x1, y1: sum(1 for x in range(x0, x1) for y in range(y0, y1) if px(x, y) == (255, 255, 255))
assert white(0, 0, 720, 150) > 200, "no heading in the upper part"
assert white(0, 400, 720, 576) == 0, "text in the lower part"
PY

# Bad inputs: each fails, leaves no image.
expect_failed() {
  local what=$1 image=$2
  shift 2
  out=$("$DB" "$@" 2>/dev/null)
  rc=$?
  [ $rc -ne 0 ] && grep -q "^result: failed" <<<"$out" || fail "$what: rc=$rc $out"
  [ -e "$image" ] && fail "$what: $image left"
  ls -A | grep -q "^\.$(basename "$image")" && fail "$what: temporary image left"
}
expect_failed "MPEG-4 title" bad1.iso --engine dvd --title a.mpg --title m4.mp4 --folder BURN --image bad1.iso
grep -q "m4.mp4" <<<"$out" || fail "the refused title is not named: $out"
expect_failed "NTSC title on PAL" bad2.iso --engine dvd --title n.mpg --video-system pal --folder BURN --image bad2.iso
expect_failed "missing title" bad3.iso --engine dvd --title nothere.mpg --folder BURN --image bad3.iso
expect_failed "image in a missing folder" nodir/bad4.iso --engine dvd --title a.mpg --folder BURN --image nodir/bad4.iso
expect_failed "medium too small" small.img --engine dvd --title a.mpg --folder BURN --drive "stdio:$W/small.img" --capacity 1000000
grep -q "bytes" <<<"$out" || fail "no size in the capacity failure: $out"
"$DB" --engine dvd --title n.mpg --video-system ntsc --folder BURN --image ntsc.iso >/dev/null 2>&1 || fail "ntsc authoring"
lsdvd ntsc.iso 2>/dev/null | grep -q "Title: 01" || fail "ntsc image has no title"

# Cancel while six minutes of titles are authored: three times a two-minute title at 8 Mbit/s
# (ten seconds of noisy picture repeated, so the bits are real and the fixture quick to make).
ffmpeg -nostdin -y -loglevel error -f lavfi -i "testsrc=size=720x576:rate=25,noise=alls=60:allf=t" \
  -f lavfi -i sine=f=440:sample_rate=48000 -t 10 -target pal-dvd -b:v 8000k -maxrate 9000k seg.mpg
ffmpeg -nostdin -y -loglevel quiet -stream_loop 11 -i seg.mpg -c copy -f dvd long.mpg
out=$("$DB" --engine dvd --title long.mpg --title long.mpg --title long.mpg --folder BURN --image long.iso --cancel-after 0.3 2>/dev/null)
rc=$?
[ $rc -eq 3 ] && grep -qx "result: cancelled" <<<"$out" || fail "cancel: rc=$rc $out"
[ -e long.iso ] && fail "cancelled image left"
ls -A | grep -q '^\.long\.iso' && fail "cancelled temporary image left"
ls BURN/VIDEO_TS | grep -q . && fail "cancelled authoring left files in VIDEO_TS"
# A refused title after long ones: the title set already being authored from them is stopped, the
# refusal names the file and VIDEO_TS is left empty.
expect_failed "MPEG-4 title after long ones" bad5.iso --engine dvd --title long.mpg --title long.mpg --title m4.mp4 \
  --folder BURN --image bad5.iso
grep -q "m4.mp4" <<<"$out" || fail "the refused title after long ones is not named: $out"
ls BURN/VIDEO_TS | grep -q . && fail "a refused title left files in VIDEO_TS"
rm -f long.mpg seg.mpg

[ $fails -eq 0 ] && echo "all DVD authoring checks passed"
exit $fails
