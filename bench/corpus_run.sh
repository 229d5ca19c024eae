#!/bin/sh
# The corpus run (lexaret-batch --per-text-only) over 20,000 and 100,000
# generated files of 10 to 210 tokens, then texts of the same kind in TSV
# corpus files of 20,000, 100,000 and 500,000, every measure along the
# window and MTLD, MTLD-MA-Bid and MSTTR: wall and processor time and peak
# memory of the whole process, on every processor, on 4 and on 1; the
# files written are compared byte for byte. Memory should stay flat however
# many texts; the ratio of 1 job's wall time to 4 jobs' is printed only
# where the process may use 4 processors or more.
# Usage: bench/corpus_run.sh BATCH   (texts in $TMPDIR/lexaret-bench/corpus)
set -eu
batch="$1"
folder="${TMPDIR:-/tmp}/lexaret-bench/corpus"
cores=$(nproc)
echo "processors the process may use: $cores"
measures="--measures all,mtld,mtld-ma-bid,msttr"
mkdir -p "$folder"
# Zipf texts of 10 to 210 words, the same every time: `files COUNT FOLDER`
# writes a file a text, `tsv COUNT FILE` a corpus file of name TAB text lines.
cat >"$folder/make.py" <<'EOF'
import pathlib, random, sys
kind, count, where = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
rng = random.Random(11)
words = [f"w{k}" for k in range(5000)]
weights = [1 / (k + 1) for k in range(5000)]
texts = (" ".join(rng.choices(words, weights, k=rng.randint(10, 210))) for _ in range(count))
if kind == "files":
    where.mkdir(parents=True, exist_ok=True)
    for k, text in enumerate(texts):
        (where / f"t{k:07d}.txt").write_text(text + "\n", encoding="utf-8")
    (where / "complete").write_text(str(count))
else:
    part = where.with_name(where.name + ".part")
    with open(part, "w", encoding="utf-8") as out:
        for k, text in enumerate(texts):
            out.write(f"t{k}\t{text}\n")
    part.rename(where)
EOF
run() {  # label, stem, arguments: one line of figures
  label="$1"; stem="$2"; shift 2
  /usr/bin/time -o "$stem.time" -f "%e %U %S %M" "$batch" --per-text-only $measures --lag 5 "$@" \
    --out "$stem" >/dev/null 2>&1
  tail -1 "$stem.time" | awk -v label="$label" \
    '{ printf "%-38s %6.2f s wall %7.2f s processor %7.1f MB peak\n", label, $1, $2 + $3, $4 / 1000 }'
  tail -1 "$stem.time" | cut -d' ' -f1 >"$stem.wall"
}
ratio() {  # one job's wall time over four jobs'
  [ "$cores" -ge 4 ] && awk -v one="$(cat "$1")" -v four="$(cat "$2")" \
    'BEGIN { printf "  --jobs 4: %.2fx the wall-clock speed of --jobs 1\n", one / four }'
  return 0
}
out="$folder/out"
mkdir -p "$out"
for files in 20000 100000; do
  [ -f "$folder/$files/complete" ] || python3 "$folder/make.py" files "$files" "$folder/$files"
  find "$folder/$files" -name "t*.txt" | sort >"$folder/list-$files"
  run "$files files, every processor" "$out/all-$files" --list "$folder/list-$files"
  run "$files files, --jobs 4" "$out/four-$files" --jobs 4 --list "$folder/list-$files"
  run "$files files, --jobs 1" "$out/one-$files" --jobs 1 --list "$folder/list-$files"
  for other in four one; do
    cmp -s "$out/all-$files-PerText.txt" "$out/$other-$files-PerText.txt" \
      || echo "$files files: --jobs $other wrote another STEM-PerText.txt!"
  done
  ratio "$out/one-$files.wall" "$out/four-$files.wall"
done
for texts in 20000 100000 500000; do
  [ -f "$folder/c$texts.tsv" ] || python3 "$folder/make.py" tsv "$texts" "$folder/c$texts.tsv"
  run "$texts texts in TSV, every processor" "$out/tsv-$texts" --texts "$folder/c$texts.tsv" --texts-format tsv
  run "$texts texts in TSV, --jobs 1" "$out/tsv1-$texts" --jobs 1 --texts "$folder/c$texts.tsv" --texts-format tsv
  cmp -s "$out/tsv-$texts-PerText.txt" "$out/tsv1-$texts-PerText.txt" \
    || echo "$texts texts: --jobs 1 wrote another STEM-PerText.txt!"
done
