#!/usr/bin/env bash
# Video DVD source benchmark: a title of a test DVD (made here with the source tests' script)
# transferred to MPEG-4 through transfer-run's DVD source (VOB reader, demultiplexer, decoders,
# the MPEG-4 handler) against `cat` of the title's VOB files piped into ffmpeg with the same
# encoder settings, in one run. Prints both wall times and their ratio; fails above 1.15.
#   bench/dvdsource/run.sh [build-dir] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/bench}" && pwd)
seconds="${2:-120}"
tool="$build/bin/transfer-run"
if [ ! -x "$tool" ]; then
  echo "bench/dvdsource/run.sh: $tool missing (build the bench preset first)" >&2
  exit 1
fi
work="$(mktemp -d "${BENCH_WORK:-${TMPDIR:-/tmp}}/run.XXXXXX")"
trap 'rm -rf "$work"' EXIT
bash "$here/../../Main/devices/tests/make-dvd-source-fixture.sh" "$work/disc" "$seconds"
mkdir -p "$work/ours" "$work/ref"
# The filter library in a private registry store, as the tests have it.
export SUITE_REGISTRY_DIR="$work/registry"
"$build/bin/regsvr" -s "$build/bin/libWexbridge.so" >/dev/null

now() { date +%s.%N; }
t0=$(now)
"$tool" --source dvd --drive "$work/disc/DVD.iso" --titles 1 --target "Mi PC" --format 1 --out "$work/ours" >/dev/null 2>&1
t1=$(now)
cat "$work"/disc/dvd/VIDEO_TS/VTS_01_[1-9].VOB |
  ffmpeg -v error -y -f mpeg -i - -map 0:v:0 -map 0:a:0 -c:v libx264 -b:v 4000k -c:a aac -b:a 128k -ac 2 \
    "$work/ref/out.mp4"
t2=$(now)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v s="$seconds" 'BEGIN {
  o = b - a; r = c - b; ratio = (r > 0 ? o / r : 0)
  printf "%-24s %10s %10s %8s\n", "title", "ours (s)", "peer (s)", "ratio"
  printf "%-24s %10.2f %10.2f %8.2f\n", s " s to MPEG-4", o, r, ratio
  exit (ratio <= 1.15 ? 0 : 1)
}'
