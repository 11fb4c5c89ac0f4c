#!/usr/bin/env bash
# Builds the test video DVD in OUTDIR: OUTDIR/dvd (VIDEO_TS folder) and OUTDIR/test.iso.
# Title set 1: AC-3 5.1 (en) and MP2 (de) audio, two subtitle streams (es, fr), a chain of
# four cells in two chapters (the second chapter's program has two cells) and a 0.4 s chain.
# Title set 2: LPCM audio (ja), three chapters. Title set 3: no audio.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
L=ff.log
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i sine=f=440:sample_rate=48000 -f lavfi -i sine=f=880:sample_rate=48000 -t 3 -map 0:v -map 1:a -map 2:a -target pal-dvd -aspect 4:3 -c:a:0 ac3 -ac:a:0 6 -c:a:1 mp2 -ac:a:1 2 -b:a:1 192k a.mpg 2>>$L
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i sine=f=440:sample_rate=48000 -t 0.4 -target pal-dvd -aspect 4:3 c.mpg 2>>$L
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc2=size=720x576:rate=25 -f lavfi -i sine=f=660:sample_rate=48000 -t 2.4 -target pal-dvd -aspect 4:3 -c:a pcm_s16be b.mpg 2>>$L
ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=720x576:rate=25 -t 2 -target pal-dvd -aspect 4:3 -an d.mpg 2>>$L
convert -size 720x576 xc:none -fill white -draw "rectangle 100,450 600,500" -type PaletteAlpha s0.png
convert -size 720x576 xc:none -fill yellow -draw "rectangle 100,380 600,420" -type PaletteAlpha s1.png
cat > s0.xml <<X
<subpictures><stream><spu start="00:00:00.50" end="00:00:01.50" image="s0.png"/></stream></subpictures>
X
cat > s1.xml <<X
<subpictures><stream><spu start="00:00:01.00" end="00:00:02.50" image="s1.png"/></stream></subpictures>
X
spumux -s 0 s0.xml <a.mpg >a0.mpg 2>>$L
spumux -s 1 s1.xml <a0.mpg >a1.mpg 2>>$L
cat > dvd.xml <<X
<dvdauthor dest="dvd">
 <vmgm/>
 <titleset>
  <titles>
   <audio lang="en"/><audio lang="de"/>
   <subpicture lang="es"/><subpicture lang="fr"/>
   <pgc>
    <vob file="a1.mpg">
     <cell start="0" end="0.96"/>
     <cell start="0.96" end="1.92"/>
     <cell start="1.92" end="2.4" chapter="1"/>
     <cell start="2.4" chapter="0"/>
    </vob>
   </pgc>
   <pgc><vob file="c.mpg"/></pgc>
  </titles>
 </titleset>
 <titleset>
  <titles>
   <audio lang="ja"/>
   <pgc><vob file="b.mpg" chapters="0,0.96,1.92"/></pgc>
  </titles>
 </titleset>
 <titleset>
  <titles><pgc><vob file="d.mpg"/></pgc></titles>
 </titleset>
</dvdauthor>
X
VIDEO_FORMAT=PAL dvdauthor -x dvd.xml 2>>$L
genisoimage -quiet -dvd-video -udf -V TESTDVD -o test.iso dvd 2>>$L
rm -f a.mpg a0.mpg a1.mpg b.mpg c.mpg d.mpg
