#!/bin/sh
# Writes the real text some benchmarks read: the King James Bible as plain
# text (from Debian's bible-kjv), into the benchmarks' folder.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --bench-texts
folder="${TMPDIR:-/tmp}/lexaret-bench"
mkdir -p "$folder"
bible Gen1:1-Rev22:21 > "$folder/kjv.txt.new"
mv "$folder/kjv.txt.new" "$folder/kjv.txt"
echo "$folder/kjv.txt: $(wc -c < "$folder/kjv.txt") bytes"
