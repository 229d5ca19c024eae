#!/bin/sh
# The same runs through the native lexaret-batch and through the Windows one
# under wine must give the same bytes: the series and averages files, and the
# distribution file once its code page is set aside (a UTF-8 byte-order mark
# where the system's code page is UTF-8). All six formats on the sample
# texts, with lags where C libraries' logarithms go wrong (353 on the tags),
# and the measures' files with every measure chosen. The fourth column is
# more options joined by +, or -.
#   cross_identical.sh NATIVE WINDOWS.exe
set -u
native=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
windows=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
data=$(cd "$(dirname "$0")/../data" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cp "$data"/*.txt .
fail=0
runs=0
# format lag every case files...
while read -r format lag every case files; do
  rm -f native-Measures.txt native-MeasureMeans.txt native-PerText.txt windows-Measures.txt windows-MeasureMeans.txt windows-PerText.txt
  for side in native windows; do
    if [ $side = native ]; then
      "$native" --format "$format" --lag "$lag" --every "$every" $([ "$case" = - ] || echo "$case" | tr + ' ') --out "$side" $files >"$side.out" 2>&1
    else
      wine "$windows" --format "$format" --lag "$lag" --every "$every" $([ "$case" = - ] || echo "$case" | tr + ' ') --out "$side" $files >"$side.out" 2>&1
    fi
    echo "exit $?" >> "$side.out"
  done
  runs=$((runs + 1))
  what="--format $format --lag $lag --every $every $([ "$case" = - ] || echo "$case" | tr + ' ') $files"
  tr -d '\r' < native.out > native.said
  tr -d '\r' < windows.out > windows.said
  if ! cmp -s native.said windows.said; then
    echo "FAIL $what: the programs said different things"; cat native.said windows.said; fail=1; continue
  fi
  for suffix in -Series.txt Average.txt -Measures.txt -MeasureMeans.txt -PerText.txt -Settings.txt; do
    [ -f "native$suffix" ] || [ -f "windows$suffix" ] || continue
    if ! cmp -s "native$suffix" "windows$suffix"; then
      echo "FAIL $what: native$suffix and windows$suffix differ"; cmp "native$suffix" "windows$suffix"; fail=1
    fi
  done
  sed '1s/^\xEF\xBB\xBF//' nativeDistribution.txt > native.dist
  sed '1s/^\xEF\xBB\xBF//' windowsDistribution.txt > windows.dist
  if ! cmp -s native.dist windows.dist; then
    echo "FAIL $what: the distribution files differ"; fail=1
  fi
done <<'RUNS'
standard 100 1 - mixed.txt
standard 7 1 --case-insensitive mixed.txt mixed.txt
arabic 50 3 - mixed.txt
lines 353 1 - tags.txt
lines 106 1 --case-insensitive tags.txt
lines 142 2 - tags.txt fields.txt
spaces 40 1 - mixed.txt
tabs 353 1 - fields.txt
tabs 25 1 - fields.txt tags.txt
corpus 100 1 - mixed.txt
corpus 13 1 --case-insensitive mixed.txt
standard 100 1 --measures=all mixed.txt
lines 353 7 --measures=all tags.txt fields.txt
tabs 42 1 --measures=all fields.txt
standard 100 0 --measures=hdd,mtld,mtld-ma-bid,mtld-ma-wrap,msttr,vocd-d+--hdd-sample=35+--mtld-threshold=0.66 mixed.txt tags.txt fields.txt
RUNS
[ $fail -eq 0 ] && echo "native and Windows programs: $runs runs, identical result files"
exit $fail
