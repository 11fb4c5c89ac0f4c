#!/usr/bin/env bash
# The disc copy end to end through disc-burn --copy-from, checked with independent tools: a DVD
# authored by the DVD engine, as a folder and as its ISO image, is copied onto stdio: drives;
# lsdvd lists the same titles and lengths on the copy, and every VOB extracted from the copy with
# isoinfo equals the source's (cmp). A cut image fails with no copy burnt, a folder without
# VIDEO_TS gives message 305, and the staging folder goes after a successful copy while the
# pending titles of the burn folder stay and stay off the copy.
set -u
DB=$1
W=$2
rm -rf "$W" && mkdir -p "$W" && cd "$W" || exit 1
export XDG_CONFIG_HOME="$W/config" XDG_DATA_HOME="$W/data"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
BURN="$XDG_DATA_HOME/Castrona/Sarvodan/DVD Video Burning"
pal() { ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=f=440:sample_rate=48000 \
  -t "$1" -target pal-dvd -b:v 1500k "$2"; }
titles() { lsdvd "$1" 2>/dev/null | sed -n 's/^Title: \([0-9]*\), Length: \([0-9:.]*\).*/\1 \2/p' | tr '\n' ','; }

pal 4 a.mpg && pal 6 b.mpg
mkdir -p SRC
"$DB" --engine dvd --title a.mpg --title b.mpg --volume ORIGEN --folder SRC --image DVD.iso >/dev/null 2>&1 ||
  fail "the source DVD could not be authored"
want=$(titles DVD.iso)
[ "$want" = "01 00:00:04.000,02 00:00:06.000," ] || fail "source titles: $want"
mkdir -p "$BURN" && echo pending >"$BURN/pendiente.mpeg"

for source in DVD.iso SRC; do
  img="copy-$source.img"
  out=$("$DB" --engine dvd --copy-from "$source" --drive "stdio:$W/$img" 2>/dev/null)
  [ $? -eq 0 ] && grep -qx "result: ok" <<<"$out" || fail "copy of $source: $(tail -1 <<<"$out")"
  grep -q "^progress 0\.500 " <<<"$out" || fail "copy of $source: the copy does not end at half the bar"
  got=$(titles "$img")
  [ "$got" = "$want" ] || fail "copy of $source lists $got, not $want"
  for vob in VIDEO_TS.VOB VTS_01_1.VOB; do
    isoinfo -x "/VIDEO_TS/$vob;1" -i DVD.iso >src.vob
    isoinfo -x "/VIDEO_TS/$vob;1" -i "$img" >copy.vob
    [ -s copy.vob ] && cmp -s src.vob copy.vob || fail "copy of $source: $vob differs from the source's"
  done
  isoinfo -f -i "$img" | grep -qi pendiente && fail "copy of $source carries the burn folder's pending title"
  [ -e "$BURN/Copia de disco" ] && fail "copy of $source left its staging folder"
  [ -f "$BURN/pendiente.mpeg" ] || fail "copy of $source removed the pending title"
done
isoinfo -d -i copy-DVD.iso.img | grep -qx "Volume id: ORIGEN" || fail "the copy does not keep the source's volume id"

# A cut image (its last megabyte removed): the copy fails and nothing is burnt.
size=$(stat -c %s DVD.iso)
head -c $((size - 1048576)) DVD.iso >cut.iso
out=$("$DB" --engine dvd --copy-from cut.iso --drive "stdio:$W/cut.img" 2>/dev/null)
[ $? -ne 0 ] || fail "a cut image gave exit 0"
grep -q "^result: failed: Se ha producido un error al leer los datos del disco." <<<"$out" || fail "cut image: $(tail -1 <<<"$out")"
[ -s cut.img ] && fail "a cut image was burnt"

# A folder without VIDEO_TS: message 305, nothing started.
mkdir -p NOVIDEO/OTHER && echo x >NOVIDEO/OTHER/file
out=$("$DB" --engine dvd --copy-from NOVIDEO --drive "stdio:$W/none.img" 2>/dev/null)
[ $? -ne 0 ] || fail "a folder without VIDEO_TS gave exit 0"
grep -q "El disco de origen no es un DVD de vídeo válido." <<<"$out" || fail "no VIDEO_TS: $out"
[ -e none.img ] && fail "a folder without VIDEO_TS was burnt"
"$DB" --engine bd --copy-from SRC --drive "stdio:$W/bd.img" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a copy with the Blu-ray engine is not refused as bad usage"

[ $fails -eq 0 ] && echo "all disc copy checks passed"
exit $((fails > 0))
