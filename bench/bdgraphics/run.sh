#!/usr/bin/env bash
# Graphics of the authoring library. stills: 20 detailed 1920x1080 JPEG photographs authored as
# one slide show with oltaric-author (JPEG decoding, fitting, MPEG-2 intra coding, multiplexing,
# clip information and the database files) against FFmpeg's single-threaded MPEG-2 intra
# encode of the same pictures at quantiser 2; each side repeated and paired (bench/lib.sh).
# subtitles: 1,500 bitmap subtitles 3 s apart, each a 1200x100 picture of two text lines
# (rendered beforehand with ImageMagick, outside the timing), built into SUB.MPG by
# bdgraphics_bench pg, against tsMuxeR (the program named by $TSMUXER) turning the same cues as
# an SRT file into a PGS stream in an m2ts; without $TSMUXER only our figure is printed.
# menus: a picture menu of 32 buttons, each a different 400x300 photograph-like picture
# (mandelbrot at 32 scales, thousands of distinct colours in all) over a 1920x1080 JPEG, built
# with oltaric-author, against FFmpeg choosing one 254-colour palette for the same 32 pictures
# and mapping every pixel to it, plus its MPEG-2 intra encode of the background.
#   bench/bdgraphics/run.sh [BUILD_DIR] [stills|subtitles|menus|all]   (BUILD_DIR defaults to build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
work=${BENCH_WORK:-$build/bdgraphics-work}
part=${2:-all}
mkdir -p "$work"
cd "$work"
now() { date +%s.%N; }

if [ "$part" = all ] || [ "$part" = subtitles ]; then
  count=1500
  if [ "$(ls subs/*.bmp 2>/dev/null | wc -l)" != "$count" ]; then
    rm -rf subs
    mkdir subs
    seq 1 $count | xargs -P 4 -I{} convert -size 1200x100 xc:black -fill white -font DejaVu-Sans -pointsize 36 \
      -annotate +30+42 "Subtitle {}: the first line of the text" -annotate +30+88 "and its second line, number {}" \
      BMP3:subs/{}.bmp
  fi
  python3 - "$work" $count <<'PY'
import sys
work, count = sys.argv[1], int(sys.argv[2])
def t(ms, sep):
    return '%02d:%02d:%02d%s%03d' % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, sep, ms % 1000)
with open(work + '/subs.txt', 'w', newline='') as f, open(work + '/subs.srt', 'w') as g:
    f.write('subtitle file mark%255\r\n')
    for i in range(1, count + 1):
        a, b = i * 3000, i * 3000 + 2500
        f.write('%s&%s&0%%%s/subs/%d.bmp\r\n' % (t(a, ':'), t(b, ':'), work, i))
        g.write('%d\n%s --> %s\nSubtitle %d: the first line of the text\nand its second line, number %d\n\n'
                % (i, t(a, ','), t(b, ','), i, i))
    f.write('END\r\n')
PY
  rm -rf pgout
  start=$(now)
  "$build/bin/bdgraphics_bench" pg subs.txt pgout > pg.log || { cat pg.log >&2; exit 1; }
  end=$(now)
  ours=$(python3 -c "print($end-$start)")
  sub=$(stat -c %s pgout/SUB.MPG)
  if [ -n "${TSMUXER:-}" ] && [ -x "$TSMUXER" ]; then
    cat > subs.meta <<META
MUXOPT --no-pcr-on-video-pid --vbr --vbv-len=500
S_TEXT/UTF8, "$work/subs.srt",font-name="DejaVu Sans",font-size=48,font-color=0xffffffff,bottom-offset=24,font-border=2,text-align=center,video-width=1920,video-height=1080,fps=23.976,lang=eng
META
    start=$(now)
    /usr/bin/time -f "%M" -o tsmuxer.rss "$TSMUXER" subs.meta tsmuxer.m2ts > tsmuxer.log 2>&1 || { cat tsmuxer.log >&2; exit 1; }
    end=$(now)
    theirs=$(python3 -c "print($end-$start)")
    python3 -c "print('subtitles count=$count oltaric_seconds=%.2f sub_bytes=$sub tsmuxer_seconds=%.2f tsmuxer_rss_kb=$(cat tsmuxer.rss) ratio=%.3f' % ($ours, $theirs, $ours/$theirs))"
  else
    python3 -c "print('subtitles count=$count oltaric_seconds=%.2f sub_bytes=$sub tsmuxer=missing (set TSMUXER to a tsMuxeR program to compare)' % ($ours))"
  fi
  rm -rf pgout tsmuxer.m2ts
fi
if [ "$part" = all ] || [ "$part" = menus ]; then
  buttons=32
  if [ "$(ls buttons/*.bmp 2>/dev/null | wc -l)" != "$buttons" ] || [ ! -f menu.jpg ]; then
    rm -rf buttons
    mkdir buttons
    for i in $(seq 0 $((buttons - 1))); do
      ffmpeg -v error -y -f lavfi -i "mandelbrot=s=400x300:start_scale=$(python3 -c "print(0.5 + $i * 0.37)")" \
        -frames:v 1 -pix_fmt bgr24 -c:v bmp "buttons/$(printf %02d "$i").bmp"
    done
    ffmpeg -v error -y -f lavfi -i "mandelbrot=s=1920x1080" -frames:v 1 -q:v 3 menu.jpg
  fi
  {
    echo '<?xml version="1.0"?>'
    echo "<Authoring><BDFolder>$work/menuout</BDFolder><Title_Count>1</Title_Count><MovieObj_Count>1</MovieObj_Count>"
    echo "<PlayList_Count>1</PlayList_Count><Volume_Type>1</Volume_Type><Title/>"
    echo "<Title><Video_File>$work/menu.jpg</Video_File><Option_TV_System>3</Option_TV_System><Option_Video_Format>4</Option_Video_Format>"
    echo "<Option_Video_Frame_Rate>3</Option_Video_Frame_Rate><Option_Video_Aspect_Ratio>3</Option_Video_Aspect_Ratio>"
    echo "<Entry_MovieObj_No>0</Entry_MovieObj_No><IG_Language_Code_0>eng</IG_Language_Code_0><fIG_Duration_0>10</fIG_Duration_0>"
    echo "<Button_Image_Count>$buttons</Button_Image_Count><Button_Image/>"
    for i in $(seq 0 $((buttons - 1))); do echo "<Button_Image>$work/buttons/$(printf %02d "$i").bmp</Button_Image>"; done
    echo "<Default_Button_Selected>0</Default_Button_Selected><Default_Button_Activated>255</Default_Button_Activated>"
    echo "<Button_Count>$buttons</Button_Count><Button/>"
    for i in $(seq 0 $((buttons - 1))); do
      echo "<Button><Button_ID>$i</Button_ID><Position>H=$(( (i % 8) * 190 )),V=$(( (i / 8) * 260 ))</Position>"
      echo "<Adjacent>Upper=255,Lower=255,Left=255,Right=255</Adjacent><Selected_Button_Sound_ID>255</Selected_Button_Sound_ID>"
      echo "<Activated_Button_Sound_ID>255</Activated_Button_Sound_ID><Normal_Button_Image_ID>$i</Normal_Button_Image_ID>"
      echo "<Selected_Button_Image_ID>$i</Selected_Button_Image_ID><Activated_Button_Image_ID>$i</Activated_Button_Image_ID>"
      echo "<Command_Count>1</Command_Count><Command/><Command>VM_Branch_Play_List,ListID=0</Command></Button>"
    done
    echo "</Title><MovieObj/><MovieObj><Command_Count>1</Command_Count><Command/><Command>VM_Branch_Play_List,ListID=0</Command></MovieObj>"
    echo "<PlayList/><PlayList><PlayList_Playback_Type>1</PlayList_Playback_Type><PlayItem_Count>1</PlayItem_Count><PlayItem/>"
    echo "<PlayItem><PlayItem_Link_Title_No>0</PlayItem_Link_Title_No><Connection_Condition>1</Connection_Condition><Still_Mode>2</Still_Mode></PlayItem></PlayList>"
    echo "</Authoring>"
  } > menus.xml
  rm -rf menuout
  mkdir menuout
  start=$(now)
  "$build/bin/oltaric-author" menus.xml > menus.log || { cat menus.log >&2; exit 1; }
  end=$(now)
  ours=$(python3 -c "print($end-$start)")
  start=$(now)
  ffmpeg -v error -y -i buttons/%02d.bmp -vf palettegen=max_colors=254:stats_mode=full palette.png
  ffmpeg -v error -y -i buttons/%02d.bmp -i palette.png -lavfi paletteuse=dither=none -c:v bmp -f image2 mapped-%02d.bmp
  ffmpeg -v error -y -threads 1 -i menu.jpg -c:v mpeg2video -threads 1 -g 1 -q:v 2 -qmin 2 -pix_fmt yuv420p \
    -f mpeg2video menu-ffmpeg.m2v
  end=$(now)
  theirs=$(python3 -c "print($end-$start)")
  python3 -c "print('menus buttons=$buttons oltaric_seconds=%.2f ffmpeg_seconds=%.2f ratio=%.2f' % ($ours, $theirs, $ours/$theirs))"
  rm -rf menuout mapped-*.bmp palette.png menu-ffmpeg.m2v
fi
[ "$part" = all ] || [ "$part" = stills ] || exit 0

pictures=20
if [ "$(ls photos/*.jpg 2>/dev/null | wc -l)" != "$pictures" ]; then
  rm -rf photos
  mkdir photos
  ffmpeg -v error -y -f lavfi -i "mandelbrot=s=1920x1080,noise=alls=20:allf=t" -frames:v $pictures -q:v 3 \
    -start_number 1 photos/%03d.jpg
fi

cat > stills.xml <<XML
<?xml version="1.0"?>
<Authoring>
  <BDFolder>$work/out</BDFolder>
  <Title_Count>1</Title_Count>
  <MovieObj_Count>1</MovieObj_Count>
  <PlayList_Count>1</PlayList_Count>
  <First_Play_MovieObject_ID>0</First_Play_MovieObject_ID>
  <TopMenu_MovieObject_ID>0</TopMenu_MovieObject_ID>
  <Volume_Type>1</Volume_Type>
  <Title/>
  <Title><Video_File>$work/photos</Video_File><Option_TV_System>3</Option_TV_System><Option_Video_Format>4</Option_Video_Format><Option_Video_Frame_Rate>3</Option_Video_Frame_Rate><Option_Video_Aspect_Ratio>3</Option_Video_Aspect_Ratio><Entry_MovieObj_No>0</Entry_MovieObj_No></Title>
  <MovieObj/>
  <MovieObj><Command_Count>1</Command_Count><Command/><Command>VM_Branch_Play_List,ListID=0</Command></MovieObj>
  <PlayList/>
  <PlayList><PlayList_Playback_Type>1</PlayList_Playback_Type><PlayItem_Count>1</PlayItem_Count><PlayItem/><PlayItem><PlayItem_Link_Title_No>0</PlayItem_Link_Title_No><Connection_Condition>1</Connection_Condition></PlayItem><Chapter_Mark_Count>1</Chapter_Mark_Count><Chapter/><Chapter><Mark>5.0</Mark></Chapter></PlayList>
</Authoring>
XML

source "$root/bench/lib.sh"
bench_pair "slide show ${pictures} photographs" "'$build/bin/oltaric-author' stills.xml > author.log" \
  "ffmpeg MPEG-2 intra" "ffmpeg -v error -y -threads 1 -i photos/%03d.jpg -c:v mpeg2video -threads 1 -g 1 -q:v 2 -qmin 2 \
  -pix_fmt yuv420p -f mpeg2video ffmpeg.m2v" "rm -rf out ffmpeg.m2v; mkdir out"
rm -rf out ffmpeg.m2v
