#!/bin/sh
# Figures a paper could use, made from a script as a paper that rebuilds
# its figures would make them: the King James Bible's 66 books by text with
# six chosen and named, and each book's HD-D (Per text), at a journal's
# single column (8.5 cm) and double column (17.5 cm); the nineteen measures
# along the Bible and the Gospels against Paul's letters at the double
# column; 300 dpi,
# letters of 8 pt, through lexaret-figure (the Charts window's own export,
# offscreen). Needs Debian's bible-kjv (installed here); the figures go to
# docs/figures/, with their PDFs and data beside them in the work folder.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
sh scripts/install-deps.sh --bench-texts
sh scripts/build.sh > /dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/lexaret-paper.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The Bible cut into its books at each book's first chapter heading
# ("Genesis 1"), numbered in order: "01 Genesis.txt".
mkdir -p "$work/books"
bible Gen1:1-Rev22:21 | awk -v dir="$work/books" '
  /^[1-3A-Z][A-Za-z ]* 1$/ { n++; name = substr($0, 1, length($0) - 2); file = sprintf("%s/%02d %s.txt", dir, n, name) }
  file != "" { print > file }'
[ "$(ls "$work/books" | wc -l)" -eq 66 ] || { echo "FAIL paper figures: the Bible did not give 66 books"; exit 1; }
batch="$root/build/lexaret-batch"
figure="$root/build/ui/lexaret-figure"
"$batch" --format standard --case-insensitive --lag 100 --every 10 --measures all --out "$work/kjv" "$work/books" > /dev/null
(cd "$work/books" && "$batch" --format standard --case-insensitive --lag 100 --out "$work/gospels" \
  "40 Matthew.txt" "41 Mark.txt" "42 Luke.txt" "43 John.txt") > /dev/null
(cd "$work/books" && "$batch" --format standard --case-insensitive --lag 100 --out "$work/paul" \
  "45 Romans.txt" "46 1 Corinthians.txt" "47 2 Corinthians.txt" "48 Galatians.txt" "49 Ephesians.txt" \
  "50 Philippians.txt" "51 Colossians.txt" "52 1 Thessalonians.txt" "53 2 Thessalonians.txt" "54 1 Timothy.txt" \
  "55 2 Timothy.txt" "56 Titus.txt" "57 Philemon.txt") > /dev/null

# bytext WIDTH OUT: six books by text, named, smoothed over 1,000 tokens.
bytext() {
  "$figure" "$work/kjv" --preset "$1" --view bytext --smoothing 1000 --title "" \
    --text "01 Genesis.txt" --text "03 Leviticus.txt" --text "19 Psalms.txt" --text "42 Luke.txt" \
    --text "45 Romans.txt" --text "66 Revelation.txt" --label "01 Genesis.txt=Genesis" \
    --label "03 Leviticus.txt=Leviticus" --label "19 Psalms.txt=Psalms" --label "42 Luke.txt=Luke" \
    --label "45 Romans.txt=Romans" --label "66 Revelation.txt=Revelation" --data yes --out "$2"
}
for width in single double; do
  bytext "$width" "$work/kjv-by-text-$width.png"
  bytext "$width" "$work/kjv-by-text-$width.pdf"
  "$figure" "$work/kjv" --preset "$width" --view pertext --measure HD-D --title "" --out "$work/kjv-per-text-$width.png"
done
# The nineteen measures: a double column, in columns of panels (a single
# column would stand half a metre high).
"$figure" "$work/kjv" --preset double --view measures --title "" --out "$work/kjv-measures-double.png"
# The Gospels with Paul's letters laid over them, as Compare with... does.
"$figure" "$work/gospels" --compare "$work/paul" --preset double --view bytext --smoothing 500 --legend below \
  --title "The Gospels and Paul's letters" --out "$work/gospels-paul-double.png"

mkdir -p docs/figures
for name in kjv-by-text kjv-per-text; do
  for width in single double; do cp "$work/$name-$width.png" "docs/figures/$name-$width.png"; done
done
cp "$work/kjv-measures-double.png" docs/figures/kjv-measures-double.png
cp "$work/gospels-paul-double.png" docs/figures/gospels-paul-double.png
ls -la docs/figures
