#!/usr/bin/env bash
# Authoring a video DVD image: three one-minute PAL titles authored by the DVD engine (disc-burn,
# menu included) into an ISO image, against dvdauthor plus genisoimage alone on the same files
# (no menu), both in one run. Ours must stay within 1.25 times the peer's wall time, and lsdvd
# must list the three titles on both images.
#   bench/dvdauthor/run.sh [BUILD_DIR]   (BUILD_DIR defaults to build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
work=${BENCH_WORK:-$build/dvdauthor-work}
rm -rf "$work/ours" "$work/peer" "$work/ours.iso" "$work/peer.iso"
mkdir -p "$work/ours" "$work/peer"
cd "$work"
export XDG_CONFIG_HOME="$work/config"

for n in 1 2 3; do
  [ -s "t$n.mpg" ] || ffmpeg -nostdin -y -loglevel error -f lavfi -i "testsrc=size=720x576:rate=25" \
    -f lavfi -i "sine=f=$((300 * n)):sample_rate=48000" -t 60 -target pal-dvd "t$n.mpg"
done
[ -s p0.menu ] || "$build/bin/menu-template" --preset 0 p0.menu

start=$(date +%s.%N)
"$build/bin/disc-burn" --engine dvd --title t1.mpg --title t2.mpg --title t3.mpg --volume BENCH --menu p0.menu \
  --folder ours --image ours.iso >/dev/null 2>&1
end=$(date +%s.%N)
ours=$(python3 -c "print($end-$start)")

start=$(date +%s.%N)
VIDEO_FORMAT=PAL dvdauthor -o peer -t t1.mpg -t t2.mpg -t t3.mpg >/dev/null 2>&1
VIDEO_FORMAT=PAL dvdauthor -o peer -T >/dev/null 2>&1
genisoimage -quiet -dvd-video -udf -V BENCH -o peer.iso peer >/dev/null 2>&1
end=$(date +%s.%N)
peer=$(python3 -c "print($end-$start)")

status=0
for iso in ours.iso peer.iso; do
  titles=$(lsdvd "$iso" 2>/dev/null | grep -c '^Title:' || true)
  [ "$titles" -eq 3 ] || { echo "$iso: lsdvd lists $titles titles, not 3" >&2; status=1; }
done
python3 - "$ours" "$peer" <<'PY' || status=1
import sys
ours, peer = float(sys.argv[1]), float(sys.argv[2])
ratio = ours / peer if peer > 0 else float("inf")
print("dvdauthor ours_s=%.2f dvdauthor+genisoimage_s=%.2f ratio=%.2f (limit 1.25)" % (ours, peer, ratio))
sys.exit(0 if ratio <= 1.25 else 1)
PY
exit $status
