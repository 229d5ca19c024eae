#!/bin/sh
# Times two lexaret-batch programs side by side, runs interleaved, on the
# benchmarks' texts (made by ProcessingRun_bench and scripts/bench-texts.sh
# in $TMPDIR/lexaret-bench): the whole run, both passes and start-up, best
# of N. Usage: bench/compare_batch.sh OLD_BATCH NEW_BATCH [N]
# Results go to $TMPDIR/lexaret-bench/compare (put TMPDIR in memory, e.g.
# /dev/shm, to time the program rather than the disk).
set -eu
old="$1"; new="$2"; runs="${3:-3}"
folder="${TMPDIR:-/tmp}/lexaret-bench"
out="$folder/compare"
mkdir -p "$out"
best() {  # best wall seconds of $runs runs of the arguments
  b=""
  for _ in $(seq "$runs"); do
    t=$( { /usr/bin/time -f "%e" "$@" >/dev/null; } 2>&1 | tail -1)
    b=$(printf '%s\n%s\n' "$t" "$b" | grep . | sort -n | head -1)
  done
  echo "$b"
}
printf '%-34s %8s %8s\n' "text, format, every" old new
for spec in "heaps-200MB.txt standard 1000" "heaps-200MB.txt standard 1" \
            "kjv-200MB.txt standard 1000" "kjv-200MB.txt standard 1" \
            "kjv-words-2000000.txt lines 1"; do
  set -- $spec
  [ -f "$folder/$1" ] || { echo "$1: missing, skipped"; continue; }
  o=$(best "$old" --format "$2" --lag 100 --every "$3" --out "$out/old" "$folder/$1")
  n=$(best "$new" --format "$2" --lag 100 --every "$3" --out "$out/new" "$folder/$1")
  cmp -s "$out/old-Series.txt" "$out/new-Series.txt" && cmp -s "$out/oldDistribution.txt" "$out/newDistribution.txt" \
    || echo "$1: the result files differ!"
  printf '%-34s %8s %8s\n' "$1 $2 $3" "$o" "$n"
done
