#!/bin/sh
# lexaret-batch --per-text-only: a corpus of texts, each measured alone.
# Its rows are the processing run's per-text rows, in the list's order,
# the same bytes on one thread and on several; its warnings come a kind a
# line; a stop leaves no file passed off as whole.
#   corpus_test.sh BATCH
set -u
batch=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$(dirname "$0")/checks.sh"
cd "$dir"
mkdir texts
awk 'BEGIN { srand(3); for (t = 0; t < 3000; t++) { f = sprintf("texts/t%05d.txt", t); n = 5 + int(rand() * 300);
             s = ""; for (k = 0; k < n; k++) s = s "w" int(rand() * rand() * 400) " "; printf "%s", s > f; close(f) } }'
: > texts/t03000.txt
ls texts/*.txt > list.txt
measures=ttr,hdd,maas,mtld,mtld-ma-bid,msttr

# The rows: the processing run's per-text rows, in the list's order, on one
# thread and on four alike.
"$batch" --format spaces --lag 20 --every 0 --measures "$measures" --out whole --list list.txt >out 2>err
check "whole run exit" 0 $?
for jobs in 1 4; do
  "$batch" --per-text-only --jobs $jobs --format spaces --lag 20 --measures "$measures" --out c$jobs --list list.txt >out 2>err
  check "jobs $jobs exit" 0 $?
  check "jobs $jobs done" "Done! 3001 texts, $(awk -F'\t' 'NR > 1 { s += $2 } END { print s }' whole-PerText.txt) tokens." "$(text out)"
  check "jobs $jobs warning" "With warnings:
1 entries gave no token: \"texts/t03000.txt\"." "$(text err)"
  check "jobs $jobs rows" same "$(cmp -s whole-PerText.txt c$jobs-PerText.txt && echo same || echo differ)"
  check "jobs $jobs nothing else" "c$jobs-PerText.txt c$jobs-Settings.txt" "$(echo c$jobs-*)"
done
check "settings repeat the run" "lexaret-batch options	--format spaces --lag 20 --every 1 --measures ttr,maas,hdd,mtld,mtld-ma-bid,msttr --hdd-sample 42 --mtld-threshold 0.72 --per-text-only" "$(tail -1 c4-Settings.txt | tr -d '\r')"

# Three shards: put together and sorted back by their entry numbers, the
# rows of the whole list.
for k in 1 2 3; do
  "$batch" --per-text-only --shard $k/3 --jobs 2 --format spaces --lag 20 --measures "$measures" --out shard$k --list list.txt >out 2>err
  check "shard $k exit" 0 $?
done
check "shard header" "$(head -1 c1-PerText.txt | tr -d '\r')	Entry Number" "$(head -1 shard1-PerText.txt | tr -d '\r')"
check "shard 2 first entry" "texts/t00001.txt 2" "$(sed -n 2p shard2-PerText.txt | tr -d '\r' | awk -F'\t' '{ print $1, $NF }')"
for k in 1 2 3; do sed 1d shard$k-PerText.txt; done | tr -d '\r' | sort -t "$(printf '\t')" -k "$(head -1 shard1-PerText.txt | awk -F'\t' '{ print NF }')" -n |
  awk -F'\t' 'BEGIN { OFS = "\t" } { NF--; print }' > shards.txt
check "shards put together" same "$(sed 1d c1-PerText.txt | tr -d '\r' | cmp -s - shards.txt && echo same || echo differ)"
check "shard settings" "--shard 3/3" "$(tail -1 shard3-Settings.txt | tr -d '\r' | grep -o -e '--shard 3/3')"

# A text's row is its own: the same bytes alone, after the others, and
# with the list reversed.
tac list.txt > reversed.txt
"$batch" --per-text-only --jobs 3 --format spaces --lag 20 --measures "$measures" --out rev --list reversed.txt >out 2>err
check "reversed rows" same "$(sed 1d rev-PerText.txt | sort | cmp -s - "$(sed 1d c1-PerText.txt | sort > sorted.txt; echo sorted.txt)" && echo same || echo differ)"
"$batch" --per-text-only --format spaces --lag 20 --measures "$measures" --out one "$(sed -n 2000p list.txt)" >out 2>err
check "alone" "$(grep "^$(sed -n 2000p list.txt)	" c1-PerText.txt)" "$(sed -n 2p one-PerText.txt)"

# Warnings of many texts: a kind a line with its first names, and every
# one in a file beside the results.
for k in $(seq 1 12); do echo "missing$k" >> missing.txt; done
"$batch" --per-text-only --format spaces --measures ttr --out m --list missing.txt texts/t00000.txt >out 2>err
check "missing exit" 0 $?
check "missing warnings" "With warnings:
12 entries name no file: \"missing1\"; \"missing2\"; \"missing3\"; and 9 more.
Every warning, a line each: \"$dir/m-Warnings.txt\"." "$(text err)"
check "missing file" 12 "$(grep -c 'names no file' m-Warnings.txt)"
check "missing rows" "missing12	0	N/A" "$(sed -n 13p m-PerText.txt | tr -d '\r')"
# The warnings file is a result file: a folder leaves it out.
mkdir again && cp m-Warnings.txt texts/t00002.txt again/
"$batch" --per-text-only --format spaces --measures ttr --out again/r again >out 2>err
check "warnings file left out" "With warnings:
1 notes on the folders: \"again/m-Warnings.txt\" is a result file of Lexaret: left out." "$(text err)"

# Names on standard input give the rows of the same list in a file.
"$batch" --per-text-only --format spaces --lag 20 --measures "$measures" --out piped --list - < list.txt >out 2>err
check "list on standard input" same "$(cmp -s c1-PerText.txt piped-PerText.txt && echo same || echo differ)"

# A corpus file: a text a line, or a name, a TAB and a text a line, from
# a file or standard input; the same texts as files give the same values.
for f in texts/t00000.txt texts/t00001.txt texts/t00002.txt; do cat "$f"; echo; done > three.txt
printf 'first\t%s\nsecond\t%s\nthird\t%s\n' "$(cat texts/t00000.txt)" "$(cat texts/t00001.txt)" "$(cat texts/t00002.txt)" > three.tsv
"$batch" --per-text-only --format spaces --lag 20 --measures "$measures" --out files texts/t00000.txt texts/t00001.txt texts/t00002.txt >out 2>err
"$batch" --per-text-only --format spaces --lag 20 --measures "$measures" --out lines --texts three.txt >out 2>err
check "lines exit" 0 $?
"$batch" --per-text-only --format spaces --lag 20 --measures "$measures" --out tsv --texts - --texts-format tsv < three.tsv >out 2>err
check "tsv exit" 0 $?
check "lines names" "three.txt:1 three.txt:2 three.txt:3" "$(sed 1d lines-PerText.txt | cut -f1 | tr '\n' ' ' | sed 's/ $//')"
check "tsv names" "first second third" "$(sed 1d tsv-PerText.txt | cut -f1 | tr '\n' ' ' | sed 's/ $//')"
check "lines values" "$(sed 1d files-PerText.txt | cut -f2-)" "$(sed 1d lines-PerText.txt | cut -f2-)"
check "tsv values" "$(sed 1d files-PerText.txt | cut -f2-)" "$(sed 1d tsv-PerText.txt | cut -f2-)"
awk '{ printf "{\"n\": %d, \"body\": \"%s\"}\n", NR, $0 }' three.txt > three.jsonl
"$batch" --per-text-only --format spaces --lag 20 --measures "$measures" --out jsonl --texts - --texts-format jsonl \
  --text-field body --name-field n < three.jsonl >out 2>err
check "jsonl names" "1 2 3" "$(sed 1d jsonl-PerText.txt | cut -f1 | tr '\n' ' ' | sed 's/ $//')"
check "jsonl values" "$(sed 1d files-PerText.txt | cut -f2-)" "$(sed 1d jsonl-PerText.txt | cut -f2-)"
# A pipe whose writer is slow to begin is waited for, not refused.
mkfifo slow.fifo
(sleep 0.3; cat three.tsv) > slow.fifo &
"$batch" --per-text-only --format spaces --lag 20 --measures "$measures" --out slow --texts slow.fifo --texts-format tsv >out 2>err
check "slow pipe" "0:same" "$?:$(cmp -s tsv-PerText.txt slow-PerText.txt && echo same || text err)"
"$batch" --per-text-only --shard 2/3 --format spaces --measures ttr --out tsvshard --texts three.tsv --texts-format tsv >out 2>err
check "corpus file shard" "second 2" "$(sed 1d tsvshard-PerText.txt | tr -d '\r' | awk -F'\t' '{ print $1, $NF }')"
printf 'no tab here\n' | "$batch" --per-text-only --measures ttr --out notab --texts - --texts-format tsv >out 2>err
check "tsv without a tab" "1:Cannot read standard input. Line 1 is no name, TAB and text: it holds no TAB." "$?:$(text err)"
check "tsv without a tab writes nothing" "" "$(ls | grep '^notab')"

# Folders within folders, read with --recursive in order of their names,
# a hidden one left out and said, a link back up the tree read once.
mkdir -p tree/b/deep tree/a tree/.hidden
printf 'x y' > tree/b/deep/one.txt
printf 'x y z' > tree/a/two.txt
printf 'x' > tree/top.txt
printf 'x' > tree/.hidden/no.txt
ln -s .. tree/b/up
"$batch" --per-text-only --recursive --format spaces --measures ttr --out walked tree >out 2>err
check "recursive exit" 0 $?
check "recursive rows" "tree/a/two.txt
tree/b/deep/one.txt
tree/top.txt" "$(sed 1d walked-PerText.txt | cut -f1)"
check "recursive warnings" "With warnings:
1 notes on the folders: The folder \"tree/.hidden\" is hidden: not read." "$(text err)"
"$batch" --per-text-only --format spaces --measures ttr --out flat tree >out 2>err
check "not recursive rows" "tree/top.txt" "$(sed 1d flat-PerText.txt | cut -f1)"

# Usage: measures are what the rows hold; --progress goes with the corpus
# run (--jobs goes with both).
"$batch" --per-text-only --out u texts >out 2>err
check "no measures exit" 2 $?
"$batch" --progress --measures ttr --out u texts >out 2>err
check "progress alone exit" 2 $?
check "usage created nothing" "" "$(ls | grep '^u')"

# A result of the run listed as a text: refused before anything is read.
printf 'earlier' > r-PerText.txt
"$batch" --per-text-only --format spaces --measures ttr --out r texts/t00001.txt r-PerText.txt >out 2>err
check "output as input exit" 1 $?
check "output as input message" "Cannot create file \"$dir/r-PerText.txt\". It is also an input file of this run." "$(text err)"
check "output as input kept" earlier "$(cat r-PerText.txt)"

# Later entries are made ready while earlier ones are counted: the first
# failure in the list's order is the one reported, whichever is met first.
# With one job a wave holds 1024 entries: entry 1500 is in the second.
printf 'bad \377 bytes' > texts/bad.txt
sed -n 1,1999p list.txt | awk 'NR == 500 { print "texts/bad.txt" } NR == 1500 { print "o-PerText.txt" } { print }' > order.txt
printf 'earlier' > o-PerText.txt
"$batch" --per-text-only --jobs 1 --format spaces --measures ttr --out o --list order.txt >out 2>err
check "earlier failure first" "1:texts/bad.txt" "$?:$(text err | grep -o 'texts/bad.txt' | head -1)"
grep -v bad.txt order.txt > order2.txt
"$batch" --per-text-only --jobs 1 --format spaces --measures ttr --out o --list order2.txt >out 2>err
check "later wave refused" "1:Cannot create file \"$dir/o-PerText.txt\". It is also an input file of this run." "$?:$(text err)"
check "later wave kept" "earlier:" "$(cat o-PerText.txt):$(ls | grep lexaret-partial)"
rm texts/bad.txt

# What stands at the names it writes: a folder at any final name, or a
# file of the user's aside, refuses the run before it reads; a killed run's
# leftover aside is removed; a link at a final name is replaced, its target
# untouched.
for name in way-PerText.txt way-Settings.txt way-Warnings.txt; do
  mkdir "$name"
  "$batch" --per-text-only --format spaces --measures ttr --out way texts/t00001.txt >out 2>err
  check "folder at $name" "1:Cannot create file \"$dir/$name\". A folder of that name is in the way." "$?:$(text err)"
  check "folder at $name nothing made" "$name" "$(ls -d way-*)"
  rmdir "$name"
done
printf 'my notes' > way-PerText.txt.lexaret-partial
"$batch" --per-text-only --format spaces --measures ttr --out way texts/t00001.txt >out 2>err
check "user's file aside" "1:Cannot create file \"$dir/way-PerText.txt.lexaret-partial\". A file of that name that Lexaret did not leave is in the way." "$?:$(text err)"
check "user's file aside kept" "my notes" "$(cat way-PerText.txt.lexaret-partial)"
printf 'File Name\tNumber Of Tokens\tType' > way-PerText.txt.lexaret-partial  # as a killed run leaves it
printf 'the user'"'"'s' > target
ln -s target way-Settings.txt
"$batch" --per-text-only --format spaces --measures ttr --out way texts/t00001.txt >out 2>err
check "leftover cleared" "0:" "$?:$(ls | grep lexaret-partial)"
check "link replaced" "the user's:no link" "$(cat target):$([ -L way-Settings.txt ] && echo link || echo no link)"

# Stopped: the earlier per-text file stays, nothing aside is left.
awk 'BEGIN { for (i = 0; i < 400000; i++) printf "w%d ", i % 97 }' > big.txt
for k in $(seq 1 400); do echo big.txt; done > bigs.txt
printf 'earlier' > s-PerText.txt
"$batch" --per-text-only --jobs 2 --format spaces --measures mtld-ma-wrap --out s --list bigs.txt >out 2>err &
pid=$!
sleep 0.5
kill -INT $pid
wait $pid
check "stop exit" 130 $?
check "stop kept" earlier "$(cat s-PerText.txt)"
check "stop nothing aside" "" "$(ls | grep lexaret-partial)"

[ $fail -eq 0 ] && echo "corpus run: all checks passed"
exit $fail
