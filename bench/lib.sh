# Shared helpers of the benchmark scripts (sourced). bench_pair times a piece of work done by our
# program and by its peer, each side BENCH_REPEATS times (at least 3), alternating which side goes
# first, and prints and records in $BENCH_TABLE the medians, the median of the paired ratios
# (ours / peer) with their range, and the peak resident size of each side.
# A command that prints a line starting "seconds=S" is timed by that figure (its own timed section);
# otherwise by its wall time. The commands run through `bash -c`.

# Fails the benchmark with a reason when its program was not built.
bench_require() {
  if [ ! -x "$1" ]; then
    echo "bench: $1 missing (build with the bench preset)" >&2
    exit 1
  fi
}

bench_repeats() {
  local r=${BENCH_REPEATS:-3}
  [ "$r" -ge 3 ] 2>/dev/null || r=3
  echo "$r"
}

# One run of a command: prints "seconds peak_kib"; fails when the command fails.
bench_once() {
  local cmd=$1 out times
  out=$(mktemp "${BENCH_WORK:-${TMPDIR:-/tmp}}/run.XXXXXX")
  times=$(mktemp "${BENCH_WORK:-${TMPDIR:-/tmp}}/time.XXXXXX")
  # The wall time is taken from bash's microsecond clock (time's own figure has 10 ms steps,
  # too coarse for work of a few tenths of a second); time gives the peak resident size.
  local LC_ALL=C
  local start=$EPOCHREALTIME
  if ! /usr/bin/time -f "%M" -o "$times" bash -c "$cmd" >"$out" 2>&1; then
    echo "bench: failed: $cmd" >&2
    tail -n 20 "$out" >&2
    rm -f "$out" "$times"
    return 1
  fi
  local end=$EPOCHREALTIME own wall peak
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
  own=$(sed -n 's/^seconds=\([0-9.][0-9.]*\).*/\1/p' "$out" | tail -n 1)
  read -r peak < <(tail -n 1 "$times")
  rm -f "$out" "$times"
  echo "${own:-$wall} $peak"
}

# bench_pair WORK OURS_CMD PEER_NAME PEER_CMD [BEFORE_EACH_CMD]; leaves the median paired ratio
# in BENCH_LAST_RATIO for a script that holds a limit.
bench_pair() {
  local work=$1 ours=$2 peerName=$3 peer=$4 before=${5:-true}
  local repeats i a b results=()
  repeats=$(bench_repeats)
  for ((i = 0; i < repeats; i++)); do
    bash -c "$before"
    if ((i % 2 == 0)); then
      a=$(bench_once "$ours") || return 1
      bash -c "$before"
      b=$(bench_once "$peer") || return 1
    else
      b=$(bench_once "$peer") || return 1
      bash -c "$before"
      a=$(bench_once "$ours") || return 1
    fi
    results+=("$a $b")
  done
  local report
  report=$(printf '%s\n' "${results[@]}" | python3 -c '
import statistics, sys
work, peer, table = sys.argv[1], sys.argv[2], sys.argv[3]
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
ours = [r[0] for r in rows]; theirs = [r[2] for r in rows]
ratios = [o / t if t > 0 else float("inf") for o, t in zip(ours, theirs)]
line = "%s\t%.3f\t%s\t%.3f\t%.3f\t%.3f-%.3f\t%d\t%d\t%d" % (
    work, statistics.median(ours), peer, statistics.median(theirs), statistics.median(ratios),
    min(ratios), max(ratios), max(r[1] for r in rows) // 1024, max(r[3] for r in rows) // 1024, len(rows))
print("  " + line.replace("\t", "  "))
print("ratio=%.3f" % statistics.median(ratios))
if table:
    with open(table, "a") as f:
        f.write(line + "\n")
' "$work" "$peerName" "${BENCH_TABLE:-}") || return 1
  echo "${report%$'\n'ratio=*}"
  BENCH_LAST_RATIO=${report##*ratio=}
}

# bench_record WORK OURS_S PEER PEER_S RATIO RANGE OURS_MIB PEER_MIB RUNS: a row for a program
# that repeats and takes medians itself.
bench_record() {
  local line
  line=$(printf '%s\t' "$@")
  line=${line%$'\t'}
  echo "  ${line//$'\t'/  }"
  [ -n "${BENCH_TABLE:-}" ] && printf '%s\n' "$line" >> "$BENCH_TABLE"
  return 0
}

# The final table of everything recorded in $BENCH_TABLE.
bench_table() {
  [ -s "${BENCH_TABLE:-}" ] || return 0
  python3 - "$BENCH_TABLE" <<'PY'
import sys
head = ["work", "ours s", "peer", "peer s", "ratio", "range", "ours MiB", "peer MiB", "runs"]
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1]) if l.strip()]
widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
fmt = lambda r: "  ".join(c.ljust(w) if i in (0, 2) else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths)))
print(fmt(head))
print("  ".join("-" * w for w in widths))
for r in rows:
    print(fmt(r))
PY
}
