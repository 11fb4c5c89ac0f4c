#!/usr/bin/env bash
# Disc image building against a plain copy of the same bytes on the same file system:
# `oltaric-image` of a fake BDMV tree versus `cat` of every file into one output (both synced).
# Each side is repeated and paired (bench/lib.sh); the target is disk speed (ratio close to 1).
# usage: bench/udf/run.sh [BUILD_DIR] [SIZE_MB]   (work files go to $BENCH_TMP or BUILD_DIR)
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
size_mb=${2:-1024}
tool="$build/bin/oltaric-image"
if [ ! -x "$tool" ]; then
  echo "udf-image bench: $tool not built, skipped"
  exit 0
fi
base=${BENCH_WORK:-${BENCH_TMP:-$build}}
work=$(mktemp -d "$base/udf-image-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A BDMV tree: one big stream, a few smaller ones, and the small database files.
bd="$work/BD/BDMV"
mkdir -p "$bd"/{STREAM,CLIPINF,PLAYLIST,BACKUP} "$work/BD/CERTIFICATE"
big=$(( size_mb * 3 / 4 ))
head -c "$(( big * 1048576 ))" /dev/urandom > "$bd/STREAM/00000.m2ts"
rest=$(( (size_mb - big) / 4 ))
for i in 1 2 3 4; do
  head -c "$(( rest * 1048576 + i * 1000 ))" /dev/urandom > "$bd/STREAM/0000$i.m2ts"
done
for i in $(seq 0 4); do
  head -c $(( 300 + i * 77 )) /dev/urandom > "$bd/CLIPINF/0000$i.clpi"
  head -c $(( 200 + i * 51 )) /dev/urandom > "$bd/PLAYLIST/0000$i.mpls"
done
head -c 278 /dev/urandom > "$bd/index.bdmv"
head -c 5000 /dev/urandom > "$bd/MovieObject.bdmv"
cp "$bd/index.bdmv" "$bd/MovieObject.bdmv" "$bd/BACKUP/"
sync

# Warm both sides the same way: read the tree once. Both outputs are synced inside the timing.
find "$work/BD" -type f -exec cat {} + > /dev/null
source "$(cd "$(dirname "$0")/.." && pwd)/lib.sh"
bench_pair "UDF image ${size_mb} MB" "'$tool' '$work/BD' '$work/disc.iso' > /dev/null && sync '$work/disc.iso'" \
  "cat to file" "find '$work/BD' -type f -print0 | sort -z | xargs -0 cat > '$work/plain.bin' && sync '$work/plain.bin'" \
  "rm -f '$work/disc.iso' '$work/plain.bin'"
