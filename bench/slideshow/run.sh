#!/usr/bin/env bash
# Slide show benchmark: a show of 60 twelve-megapixel JPEGs (one second each; two in three
# landscape, one in three portrait) transferred to MPEG-4 through transfer-run's slide show source
# (the editing services' render engine, each picture decoded and scaled once) against ffmpeg with
# one `-loop 1 -t 1 -i` input per picture and a concat filter with the same scaling (aspect kept
# on black, 720x576 at 25 fps), the same silent sound and the same encoder settings, in one run.
# Prints both times and their ratio; fails above 1.2.
#   bench/slideshow/run.sh [build-dir] [pictures]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/bench}" && pwd)
count="${2:-60}"
source "$here/../lib.sh"
tool="$build/bin/transfer-run"
bench_require "$tool"
work="$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/run.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/ours" "$work/ref" "$work/data" "$work/config"
landscape=$(( (count * 2 + 2) / 3 ))
portrait=$(( count - landscape ))
ffmpeg -nostdin -v error -f lavfi -i "testsrc2=size=4000x3000:rate=1" -frames:v "$landscape" -q:v 3 \
  "$work/pictures/a%03d.jpg"
if [ "$portrait" -gt 0 ]; then
  ffmpeg -nostdin -v error -f lavfi -i "testsrc2=size=3000x4000:rate=1" -frames:v "$portrait" -q:v 3 \
    "$work/pictures/b%03d.jpg"
fi
# Landscape and portrait pictures in turn, the same order for both sides.
mapfile -t pictures < <(cd "$work/pictures" && ls | python3 -c '
import sys
names = [l.strip() for l in sys.stdin]
a = [n for n in names if n.startswith("a")]; b = [n for n in names if n.startswith("b")]
out = []
while a or b:
    out += a[:2]; a = a[2:]
    out += b[:1]; b = b[1:]
print("\n".join(out))')

{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<slideshow>'
  for p in "${pictures[@]}"; do echo "<slide source=\"$work/pictures/$p\" duration=\"1.00\"/>"; done
  echo '<audio source=""/>'
  echo '</slideshow>'
} > "$work/show.xml"

# The peer: every picture an input, scaled with its aspect kept on black and joined.
inputs="" filter="" joined=""
for i in "${!pictures[@]}"; do
  inputs+=" -loop 1 -t 1 -i '$work/pictures/${pictures[$i]}'"
  filter+="[$i:v]scale=720:576:force_original_aspect_ratio=decrease,pad=720:576:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25,format=yuv420p[v$i];"
  joined+="[v$i]"
done
filter+="${joined}concat=n=${#pictures[@]}:v=1:a=0[v]"
peer="ffmpeg -nostdin -v error -y $inputs -f lavfi -t ${#pictures[@]} -i anullsrc=r=48000:cl=stereo \
  -filter_complex '$filter' -map '[v]' -map ${#pictures[@]}:a -c:v libx264 -b:v 4000k -c:a aac -b:a 128k \
  '$work/ref/out.mp4'"

# A private registry store and data folders, as the tests have them.
export SUITE_REGISTRY_DIR="$work/registry" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
bench_pair "slide show of $count 12 MP JPEGs to MPEG-4" \
  "'$tool' --source slideshow --slideshow '$work/show.xml' --target 'Mi PC' --format 1 --out '$work/ours'" \
  "ffmpeg -loop 1 concat" "$peer" "rm -rf '$work'/ours/* '$work'/ref/*"
# the show must not take more than 1.2 times the peer's time
python3 -c "import sys; sys.exit(0 if $BENCH_LAST_RATIO <= 1.2 else 1)"
