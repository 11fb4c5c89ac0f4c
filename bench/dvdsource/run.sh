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

source "$here/../lib.sh"
bench_pair "DVD title ${seconds} s to MPEG-4" \
  "'$tool' --source dvd --drive '$work/disc/DVD.iso' --titles 1 --target 'Mi PC' --format 1 --out '$work/ours'" \
  "cat VOBs | ffmpeg" "cat '$work'/disc/dvd/VIDEO_TS/VTS_01_[1-9].VOB | ffmpeg -v error -y -f mpeg -i - -map 0:v:0 \
  -map 0:a:0 -c:v libx264 -b:v 4000k -c:a aac -b:a 128k -ac 2 '$work/ref/out.mp4'" "rm -rf '$work'/ours/* '$work'/ref/*"
# the title must not take more than 1.15 times the peer's time
python3 -c "import sys; sys.exit(0 if $BENCH_LAST_RATIO <= 1.15 else 1)"
