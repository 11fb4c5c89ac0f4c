#!/usr/bin/env bash
# Builds a small video DVD in OUTDIR: OUTDIR/dvd/VIDEO_TS (one title set, two titles, from
# ffmpeg -target pal-dvd and dvdauthor) and OUTDIR/test.iso (genisoimage).
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i sine=f=440:sample_rate=48000 -t 4 -target pal-dvd -aspect 4:3 a.mpg
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc2=size=720x576:rate=25 -f lavfi -i sine=f=660:sample_rate=48000 -t 2 -target pal-dvd -aspect 4:3 b.mpg
cat > dvd.xml <<X
<dvdauthor dest="dvd">
 <vmgm/>
 <titleset>
  <titles>
   <pgc><vob file="a.mpg" chapters="0,2"/></pgc>
   <pgc><vob file="b.mpg"/></pgc>
  </titles>
 </titleset>
</dvdauthor>
X
VIDEO_FORMAT=PAL dvdauthor -x dvd.xml >/dev/null 2>&1
genisoimage -quiet -dvd-video -udf -V VOBTEST -o test.iso dvd
rm -f a.mpg b.mpg
