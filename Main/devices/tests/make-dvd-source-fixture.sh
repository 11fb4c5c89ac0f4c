#!/usr/bin/env bash
# Builds the video DVD source's test disc in OUTDIR: OUTDIR/dvd (VIDEO_TS folder) and
# OUTDIR/DVD.iso (label MOVIE_01). One title of 12 s of a blue picture (720x576, 25 fps), audio 0
# AC-3 at 440 Hz, audio 1 MP2 at 880 Hz and one subtitle stream showing a white box from 1 s to 4 s.
# Optional second argument: the title length in seconds (the benchmark's longer disc); third and
# fourth: when the subtitle box shows and goes, in seconds (a subtitle late in the title).
set -euo pipefail
out=$1
seconds=${2:-12}
subStart=${3:-1}
subEnd=${4:-4}
mkdir -p "$out"
cd "$out"
L=make.log
ffmpeg -nostdin -y -loglevel error -f lavfi -i color=c=blue:size=720x576:rate=25 \
  -f lavfi -i sine=f=440:sample_rate=48000 -f lavfi -i sine=f=880:sample_rate=48000 -t "$seconds" \
  -map 0:v -map 1:a -map 2:a -target pal-dvd -aspect 4:3 -c:a:0 ac3 -b:a:0 192k -c:a:1 mp2 -b:a:1 192k -ac 2 a.mpg 2>>$L
convert -size 720x576 xc:none -fill white -draw "rectangle 200,400 520,480" -type PaletteAlpha box.png
cat > subs.xml <<X
<subpictures><stream><spu start="$(date -u -d @"$subStart" +%H:%M:%S).00" end="$(date -u -d @"$subEnd" +%H:%M:%S).00" image="box.png"/></stream></subpictures>
X
spumux -s 0 subs.xml <a.mpg >a0.mpg 2>>$L
cat > dvd.xml <<X
<dvdauthor dest="dvd">
 <vmgm/>
 <titleset>
  <titles>
   <audio lang="en"/><audio lang="de"/>
   <subpicture lang="es"/>
   <pgc><vob file="a0.mpg"/></pgc>
  </titles>
 </titleset>
</dvdauthor>
X
VIDEO_FORMAT=PAL dvdauthor -x dvd.xml 2>>$L
genisoimage -quiet -dvd-video -udf -V MOVIE_01 -o DVD.iso dvd 2>>$L
rm -f a.mpg a0.mpg
