#!/usr/bin/env bash
# Graphics of the authoring library. stills: 20 detailed 1920x1080 JPEG photographs authored as
# one slide show with oltaric-author (JPEG decoding, fitting, MPEG-2 intra coding, multiplexing,
# clip information and the database files) against FFmpeg's single-threaded MPEG-2 intra
# encode of the same pictures at quantiser 2; each side repeated and paired (bench/lib.sh).
#   bench/bdgraphics/run.sh [BUILD_DIR]   (BUILD_DIR defaults to build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
work=${BENCH_WORK:-$build/bdgraphics-work}
mkdir -p "$work"
cd "$work"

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
