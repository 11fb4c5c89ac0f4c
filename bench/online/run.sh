#!/usr/bin/env bash
# Online page benchmark: a search whose ten thumbnails come from a loopback server that waits
# 200 ms before each answer, timed until the page's list is filled, against ten sequential curl
# fetches of the same thumbnails; ours must take at most 0.35 of the peer's time.
#   bench/online/run.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${1:-build/bench}"
if [ ! -x "$build/bin/bench_online" ]; then
  echo "online bench: $build/bin/bench_online missing (build with the bench preset)" >&2
  exit 1
fi
tmp=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/www"
{
  echo "<feed><openSearch:totalResults>10</openSearch:totalResults>"
  for n in $(seq 10); do
    echo "<entry><title>Vídeo $n</title><content>n.º $n</content><media:group><media:thumbnail url=\"@BASE@/thumb/$n\"/></media:group></entry>"
  done
  echo "</feed>"
} > "$tmp/www/feed.xml"
for n in $(seq 10); do
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=320x240" -frames:v 1 "$tmp/www/thumb-$n.jpg"
done
echo "delay=200" > "$tmp/www/fault"
python3 "$here/../../Main/devices/tests/online_server.py" "$tmp/www" "$tmp/port" &
server=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(cat "$tmp/port")"
read -r ours rows < <("$build/bin/bench_online" "$base")
start=$(date +%s%N)
for n in $(seq 10); do curl -s -o /dev/null "$base/thumb/$n"; done
peer=$((($(date +%s%N) - start) / 1000000))
ratio=$(python3 -c "print(f'{$ours / $peer:.2f}')")
echo "online page: $rows results in $ours ms; ten curl fetches: $peer ms; ratio $ratio (at most 0.35)"
python3 -c "import sys; sys.exit(0 if $ours <= 0.35 * $peer else 1)"
