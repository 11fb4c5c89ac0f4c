#!/usr/bin/env bash
# The disc copy's copy stage against cp -r: a VIDEO_TS folder of SIZE_MB (default 1024: four
# VOB files of a title set, the menu VOB and the information files) copied by disccopy_bench
# (VOBs through the VOB reader, 1 MiB chunks, every read checked) and by `cp -r`, both into the
# same file system with a warm cache and no dirty pages left from the run before (synced between
# runs); the limit is 1.1 times cp.
# usage: bench/disccopy/run.sh [BUILD_DIR] [SIZE_MB]
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
size_mb=${2:-1024}
tool="$build/bin/disccopy_bench"
source "$(cd "$(dirname "$0")/.." && pwd)/lib.sh"
bench_require "$tool"
base=${BENCH_WORK:-${BENCH_TMP:-$build}}
work=$(mktemp -d "$base/disccopy-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The VOB reader is a filter of the filter library, created through the registry.
"$build/bin/regsvr" -s "$build/bin/libWexbridge.so" >/dev/null

src="$work/DVD/VIDEO_TS"
mkdir -p "$src" "$work/DVD/AUDIO_TS"
vob=$(( (size_mb - 8) / 4 ))
for i in 1 2 3 4; do
  head -c "$(( vob * 1048576 ))" /dev/urandom > "$src/VTS_01_$i.VOB"
done
head -c $(( 6 * 1048576 )) /dev/urandom > "$src/VIDEO_TS.VOB"
for f in VIDEO_TS VTS_01_0; do
  head -c 18432 /dev/urandom > "$src/$f.IFO"
  cp "$src/$f.IFO" "$src/$f.BUP"
done
sync
# A warm cache for both sides.
cat "$src"/* > /dev/null

bench_pair "disc copy ${size_mb} MB" "'$tool' '$work/DVD' '$work/ours'" \
  "cp -r" "cp -r '$work/DVD' '$work/theirs'" \
  "rm -rf '$work/ours' '$work/theirs' && sync"
python3 -c "import sys; r = float(sys.argv[1]); print('disc copy: %.3f x cp (limit 1.10)' % r); sys.exit(r > 1.10)" \
  "$BENCH_LAST_RATIO"
