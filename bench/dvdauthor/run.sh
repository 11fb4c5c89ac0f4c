#!/usr/bin/env bash
# Authoring a video DVD image: three one-minute PAL titles authored by the DVD engine (disc-burn,
# menu included) into an ISO image, against dvdauthor plus genisoimage alone on the same files
# (no menu), each side repeated and paired (bench/lib.sh). Ours must stay within 1.25 times the
# peer's wall time (median ratio), and lsdvd must list the three titles on both images.
#   bench/dvdauthor/run.sh [BUILD_DIR]   (BUILD_DIR defaults to build/bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
work=${BENCH_WORK:-$build/dvdauthor-work}
mkdir -p "$work"
cd "$work"
export XDG_CONFIG_HOME="$work/config"
# The per-user runtime folder a desktop session has (a memory file system, where the engine keeps
# its tools' messages), when this shell has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ] && [ -d /dev/shm ]; then
  XDG_RUNTIME_DIR=$(mktemp -d /dev/shm/dvdauthor-bench.XXXXXX)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

for n in 1 2 3; do
  [ -s "t$n.mpg" ] || ffmpeg -nostdin -y -loglevel error -f lavfi -i "testsrc=size=720x576:rate=25" \
    -f lavfi -i "sine=f=$((300 * n)):sample_rate=48000" -t 60 -target pal-dvd "t$n.mpg"
done
[ -s p0.menu ] || "$build/bin/menu-template" --preset 0 p0.menu

ours="'$build/bin/disc-burn' --engine dvd --title t1.mpg --title t2.mpg --title t3.mpg --volume BENCH \
  --menu p0.menu --folder ours --image ours.iso >/dev/null"
peer="VIDEO_FORMAT=PAL dvdauthor -o peer -t t1.mpg -t t2.mpg -t t3.mpg >/dev/null 2>&1 &&
  VIDEO_FORMAT=PAL dvdauthor -o peer -T >/dev/null 2>&1 &&
  genisoimage -quiet -dvd-video -udf -V BENCH -o peer.iso peer >/dev/null 2>&1"
fresh="rm -rf '$work/ours' '$work/peer' '$work/ours.iso' '$work/peer.iso' && mkdir -p '$work/ours' '$work/peer'"

source "$root/bench/lib.sh"
bench_pair "author 3-title DVD image" "cd '$work' && $ours" "dvdauthor+genisoimage" "cd '$work' && $peer" "$fresh"
# one more run of each, untimed, for the checks of the images
bash -c "$fresh"
bash -c "cd '$work' && $ours"
bash -c "cd '$work' && $peer"

status=0
for iso in ours.iso peer.iso; do
  titles=$(lsdvd "$iso" 2>/dev/null | grep -c '^Title:' || true)
  [ "$titles" -eq 3 ] || { echo "$iso: lsdvd lists $titles titles, not 3" >&2; status=1; }
done
# ours must stay within 1.25 times the peer's time (median of the paired ratios)
python3 -c "import sys; sys.exit(0 if $BENCH_LAST_RATIO <= 1.25 else 1)" || {
  echo "dvdauthor: ratio $BENCH_LAST_RATIO over the limit of 1.25" >&2
  status=1
}
exit $status
