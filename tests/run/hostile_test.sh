#!/bin/sh
# lexaret-batch against what a hostile or unlucky user does to a run from
# outside: signals in a row, a kill or a full disk while the final files are
# written, a link at a result's name. Every case ends in a clear error or in
# whole files, and an earlier file of a result's name is never lost.
#   hostile_test.sh BATCH
set -u
batch=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
. "$(dirname "$0")/checks.sh"
# A distribution file is whole: nine lines, each ended by CR LF.
whole_distribution() {
  [ "$(wc -l < "$1")" -eq 9 ] && [ "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n' ]
}

cd "$dir"
awk 'BEGIN { for (i = 0; i < 3000000; i++) printf "w%d ", i % 5000 }' > long.txt

# A second signal ends the process at once, whichever came first. Both
# are sent while the process is held (SIGSTOP), so that the second is
# there the moment the first has been handled; SIGINT, the lower number, is
# handled first. Caught again, SIGTERM would end the run as a stop (130).
rm -f sig-Series.txt
"$batch" --format spaces --lag 100 --out sig long long long long >out 2>err &
pid=$!
for _ in $(seq 100); do [ -s sig-Series.txt ] && break; sleep 0.05; done
kill -STOP $pid
kill -INT $pid
kill -TERM $pid
kill -CONT $pid
wait $pid
status=$?
# Ended by a signal's default, not by the stop path (which says so): on
# one thread SIGTERM's (143); two threads may take the two at once, and
# then the later of them ends it.
case "$status:$(text err)" in
  143:|130:) ;;
  *) echo "FAIL SIGINT then SIGTERM: ended with $status and [$(text err)]"; fail=1 ;;
esac

# Killed at any moment, a run leaves the earlier distribution and averages
# files or whole new ones, never a part of either.
printf 'earlier' > killedDistribution.txt
printf 'earlier' > killedAverage.txt
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "w%d ", i % 50000 }' > short.txt
for delay in 0.05 0.1 0.15 0.2 0.25 0.3 0.35 0.4 0.5 0.6; do
  "$batch" --format spaces --lag 40000 --every 0 --out killed short short >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  if [ "$(cat killedDistribution.txt)" != earlier ] && ! whole_distribution killedDistribution.txt; then
    echo "FAIL killed after ${delay}s: a partial distribution file"
    fail=1
  fi
  case "$(head -c 7 killedAverage.txt)" in
    earlier) ;;
    *) [ "$(tail -c 2 killedAverage.txt | od -An -c | tr -d ' ')" = '\r\n' ] ||
         { echo "FAIL killed after ${delay}s: a partial averages file"; fail=1; } ;;
  esac
done
"$batch" --format spaces --lag 40000 --every 0 --out killed short short >out 2>err
check "after the kills" 0 $?
check "nothing left aside" "" "$(ls | grep lexaret-partial)"

# A full disk while the final files are written: the error, and the
# earlier files as they were. The disk is a small tmpfs of the test's own,
# where the system lets the test mount one.
mkdir full
if mount -t tmpfs -o size=64k tmpfs full 2>/dev/null; then
  mounted="$dir/full"
  printf 'earlier' > full/outDistribution.txt
  printf 'earlier' > full/outAverage.txt
  # Lag 30000 over 50000 distinct words: a types distribution of some
  # hundred kilobytes, far more than the disk has left.
  "$batch" --format spaces --lag 30000 --every 0 --out full/out short >out 2>err
  check "full disk exit" 1 $?
  check "full disk message" "Stream write error.
while writing \"$dir/full/outDistribution.txt\"" "$(text err)"
  check "full disk distribution kept" earlier "$(cat full/outDistribution.txt)"
  check "full disk averages kept" earlier "$(cat full/outAverage.txt)"
  check "full disk nothing aside" "" "$(ls full | grep lexaret-partial)"
  # Texts whose word numbers could never fit in the scratch folder given
  # (3 GB of text, on a file system of 64 kB): refused before a byte is
  # read; the files are sparse, so nothing of them is on the disk.
  truncate -s 3G huge.txt
  "$batch" --format spaces --lag 100 --out huge --scratch-dir full huge.txt >out 2>err
  check "scratch room exit" 1 $?
  # Told first how large its series would be, then refused.
  check "huge run told" "lexaret-batch: warning: The series file will take about 44 GB" "$(text err | head -n 1 | cut -d '(' -f 1 | sed 's/ $//')"
  # 3 GiB at a token in 8 bytes, 1.4 bytes a token, less the 256 MiB memory holds.
  said=$(text err | grep -v '^lexaret-batch: warning: ')
  case $said in
    "Cannot keep the word numbers in the folder \"$dir/full\". The first pass's word numbers need about 296 MB there and "*" kB are free.
--scratch-dir DIR (in lexaret-batch) keeps them in another folder.") said=refused ;;
  esac
  check "scratch room message" refused "$said"
  check "scratch room nothing created" absent "$([ -e huge-Series.txt ] && echo present || echo absent)"
  rm -f huge.txt
else
  echo "NOTE: no tmpfs could be mounted here: the full-disk case was not run"
fi

# The files that grow during a run are written in place, so nothing but a
# regular file may be at their names: a link (to a file of the user's, to
# an input, or dangling), a folder or a FIFO is refused before anything is
# written, its target untouched; an earlier regular file is replaced.
printf 'a b c' > one.txt
printf 'the user'"'"'s' > victim
for file in grow-Series.txt grow-Measures.txt; do
  for kind in link input dangling folder fifo; do
    rm -rf grow-Series.txt grow-Measures.txt nowhere
    case $kind in
      link) ln -s victim "$file"; reason="A link or a special file of that name is in the way" ;;
      input) ln -s one.txt "$file"; reason="A link or a special file of that name is in the way" ;;
      dangling) ln -s nowhere "$file"; reason="A link or a special file of that name is in the way" ;;
      folder) mkdir "$file"; reason="A folder of that name is in the way" ;;
      fifo) mkfifo "$file"; reason="A link or a special file of that name is in the way" ;;
    esac
    "$batch" --format spaces --lag 2 --measures ttr --out grow one >out 2>err
    check "$kind at $file exit" 1 $?
    check "$kind at $file message" "Cannot create file \"$dir/$file\". $reason." "$(text err)"
    check "$kind at $file victim" "the user's" "$(cat victim)"
    check "$kind at $file input" "a b c" "$(cat one.txt)"
    check "$kind at $file dangling target" absent "$([ -e nowhere ] && echo present || echo absent)"
    check "$kind at $file no averages" absent "$([ -e growAverage.txt ] && echo present || echo absent)"
  done
done
rm -rf grow-Series.txt grow-Measures.txt
printf 'earlier\n' > grow-Series.txt
printf 'earlier\n' > grow-Measures.txt
"$batch" --format spaces --lag 2 --measures ttr --out grow one >out 2>err
check "regular series replaced exit" 0 $?
check "regular series replaced" "Number of Tokens	Number of Types	Number of Hapax Legomena	Entropy" "$(head -1 grow-Series.txt | tr -d '\r')"
check "regular measures replaced" absent "$(grep -q earlier grow-Measures.txt && echo present || echo absent)"

# Inputs named like the files a run writes aside (and like the word
# numbers' file of earlier versions): read as texts or refused, never
# removed or emptied.
printf 'a b c' > scr.lexaret-numbers
"$batch" --format spaces --lag 2 --out scr scr.lexaret-numbers >out 2>err
check "numbers-named input exit" 0 $?
check "numbers-named input kept" "a b c" "$(cat scr.lexaret-numbers)"
check "numbers-named input read" "scr.lexaret-numbers	3	2	2	1" "$(sed -n 2p scrAverage.txt | tr -d '\r')"
for aside in scrDistribution.txt.lexaret-partial scrAverage.txt.lexaret-partial scr-MeasureMeans.txt.lexaret-partial \
    scr-PerText.txt.lexaret-partial; do
  printf 'a b c' > "$aside"
  "$batch" --format spaces --lag 2 --measures ttr --out scr "$aside" >out 2>err
  check "input $aside exit" 1 $?
  check "input $aside message" "Cannot create file \"$dir/$aside\". It is also an input file of this run." "$(text err)"
  check "input $aside kept" "a b c" "$(cat "$aside")"
  rm -f "$aside"
done

# Whatever is at a name aside before a run (a folder, a link to a user's
# file, a dangling link, a file of the user's or of another user's) stays as
# it was; the run refuses to start, naming it, and creates nothing.
printf 'the user'"'"'s' > victim
printf 'a b c' > one.txt
for kind in folder link dangling file foreign; do
  for aside in inwayDistribution.txt.lexaret-partial inwayAverage.txt.lexaret-partial \
      inway-MeasureMeans.txt.lexaret-partial inway-PerText.txt.lexaret-partial; do
    rm -rf inway-Series.txt "$aside"
    case $kind in
      folder) mkdir "$aside"; reason="A folder of that name is in the way" ;;
      link) ln -s victim "$aside"; reason="A link or a special file of that name is in the way" ;;
      dangling) ln -s nowhere "$aside"; reason="A link or a special file of that name is in the way" ;;
      file) printf 'my notes' > "$aside"; reason="A file of that name that Lexaret did not leave is in the way" ;;
      foreign)
        # A killed run's leftover, to all appearances, but another user's.
        [ "$(id -u)" -eq 0 ] || continue
        printf 'Number of Types Distribution\r\n' > "$aside"
        chown nobody "$aside"
        reason="A file of that name that Lexaret did not leave is in the way" ;;
    esac
    "$batch" --format spaces --lag 2 --measures ttr --out inway one >out 2>err
    check "$kind at $aside exit" 1 $?
    check "$kind at $aside message" "Cannot create file \"$dir/$aside\". $reason." "$(text err)"
    check "$kind at $aside nothing created" absent "$([ -e inway-Series.txt ] && echo present || echo absent)"
    check "$kind at $aside still there" present "$([ -e "$aside" ] || [ -L "$aside" ] && echo present || echo absent)"
    check "$kind at $aside victim" "the user's" "$(cat victim)"
    rm -rf "$aside"
  done
done

kReasonInTheWay='lateDistribution.txt.lexaret-partial". A link or a special file of that name is in the way.'
kReasonFolderInTheWay='lateDistribution.txt.lexaret-partial". A folder of that name is in the way.'
# A link or a folder put at a name aside while the run goes on: the run
# fails naming it when it comes to write there; the link's target and an
# earlier result stay as they were, and no result becomes a link.
awk 'BEGIN { for (i = 0; i < 3000000; i++) printf "w%d ", i % 50000 }' > mid.txt
for kind in link folder; do
  printf 'earlier' > lateDistribution.txt
  rm -f late-Series.txt
  "$batch" --format spaces --lag 40000 --every 0 --out late mid mid >out 2>err &
  pid=$!
  for _ in $(seq 200); do [ -e late-Series.txt ] && break; sleep 0.02; done
  case $kind in
    link) ln -s victim lateDistribution.txt.lexaret-partial ;;
    folder) mkdir lateDistribution.txt.lexaret-partial ;;
  esac
  wait $pid
  check "$kind during the run exit" 1 $?
  # Put there before the run has looked at the names aside (it holds its
  # series file a moment before), it is refused as in the way; after, the
  # exclusive creation finds it: both fail naming it.
  said=$(text err)
  case $said in
    *"$kReasonInTheWay"* | *"$kReasonFolderInTheWay"*) said="Cannot create file \"$dir/lateDistribution.txt.lexaret-partial\". File exists." ;;
  esac
  check "$kind during the run message" "Cannot create file \"$dir/lateDistribution.txt.lexaret-partial\". File exists." "$said"
  check "$kind during the run victim" "the user's" "$(cat victim)"
  check "$kind during the run distribution" earlier "$(cat lateDistribution.txt)"
  check "$kind during the run no link" absent "$([ -L lateDistribution.txt ] && echo present || echo absent)"
  rm -rf lateDistribution.txt.lexaret-partial
done

# The moving averages' walks end where no factor can end any more: texts
# whose every walk would run to the end take a second of processor time at
# most (they took minutes).
awk 'BEGIN { for (i = 0; i < 80000; i++) printf "w " }' > oneword.txt
awk 'BEGIN { for (i = 0; i < 80000; i++) printf "w%d ", i }' > distinct.txt
for case in "oneword 0.000000001 0" "distinct 0.999999999 0" "oneword 0.72 4294967295"; do
  set -- $case
  (ulimit -t 1; exec "$batch" --format spaces --lag 100 --every 0 --measures mtld-ma-bid,mtld-ma-wrap \
    --mtld-threshold "$2" --mtld-min-factor "$3" --out walks "$1") >out 2>err
  check "walks on $1 at $2, minimum $3" 0 $?
done

# A stop during the walks (a text whose walks are long by nature: repeats,
# then words that never come again) ends the run within 0.2 s.
awk 'BEGIN { srand(1); for (i = 0; i < 300000; i++) printf "r%d ", int(rand() * 50);
             for (i = 0; i < 300000; i++) printf "d%d ", i }' > longwalks.txt
"$batch" --format spaces --lag 100 --every 0 --measures mtld-ma-bid,mtld-ma-wrap --out longwalks longwalks >out 2>err &
pid=$!
sleep 1
sent=$(date +%s%N)
kill -INT $pid
wait $pid
status=$?
took=$(( ($(date +%s%N) - sent) / 1000000 ))
check "stop during the walks exit" 130 $status
check "stop during the walks within 0.2 s" yes "$([ "$took" -le 200 ] && echo yes || echo "no: $took ms")"
check "stop during the walks no averages" absent "$([ -e longwalksAverage.txt ] && echo present || echo absent)"

# Names a result line cannot hold, stems that name no file: refused before
# anything is created, naming what is wrong.
printf 'a b' > "$(printf 'tab\there.txt')"
printf 'a b' > "$(printf 'line\nbreak.txt')"
for name in "$(printf 'tab\there.txt')" "$(printf 'line\nbreak.txt')"; do
  rm -f names-Series.txt
  "$batch" --format spaces --lag 1 --out names "$name" >out 2>err
  check "name [$name] exit" 1 $?
  check "name [$name] message" "Cannot open file \"$dir/$name\". A name with a tab or a line break cannot be written into the result files' lines." "$(text err)"
  check "name [$name] nothing created" absent "$([ -e names-Series.txt ] && echo present || echo absent)"
done
for stem in "" "stems/"; do
  mkdir -p stems
  "$batch" --format spaces --lag 1 --out "$stem" one >out 2>err
  check "stem [$stem] exit" 2 $?
  check "stem [$stem] message" "lexaret-batch: option --out needs a stem that names a file, such as results/run, not \"$stem\"" "$(head -1 err | tr -d '\r')"
  check "stem [$stem] nothing created" "" "$(ls stems; ls | grep -e '^-Series' -e '^Distribution')"
done

# A folder that gives no text, or holds folders, hidden files or results:
# each named in the warnings; the texts it has are read.
mkdir -p corpus/inner empty
printf 'a b c' > corpus/one.txt
printf 'a b c' > corpus/.draft.txt
"$batch" --format spaces --lag 1 --out corpus/run corpus >/dev/null 2>&1
"$batch" --format spaces --lag 1 --out folders corpus empty >out 2>err
check "folders exit" 0 $?
check "folders warnings" "With warnings:
\"corpus/.draft.txt\" is hidden: left out.
\"corpus/run-Series.txt\" is a result file of Lexaret: left out.
\"corpus/run-Settings.txt\" is a result file of Lexaret: left out.
\"corpus/runAverage.txt\" is a result file of Lexaret: left out.
\"corpus/runDistribution.txt\" is a result file of Lexaret: left out.
The folder \"corpus\" holds folders, which are not read: \"corpus/inner\".
The folder \"empty\" holds no .txt file." "$(text err)"
check "folders averages" "corpus/one.txt	3	1	1	0" "$(sed -n 2p foldersAverage.txt | tr -d '\r')"

# No stem's files are another stem's: "X" with measures and "XMeasures"
# without write apart.
"$batch" --format spaces --lag 2 --measures ttr --out X one >out 2>err
means=$(cat X-MeasureMeans.txt)
"$batch" --format spaces --lag 2 --out XMeasures one.txt one.txt >out 2>err
check "stems apart exit" 0 $?
check "stems apart means kept" "$means" "$(cat X-MeasureMeans.txt)"

# Standard error a pipe whose reader has gone, after a failure: still exit
# 1, not the end by SIGPIPE (141).
{ sleep 0.5; "$batch" --lag 0 one 2>&1 >/dev/null; echo $? > status; } | true
check "closed standard error exit" 1 "$(cat status)"

[ $fail -eq 0 ] && echo "hostile cases: all checks passed"
exit $fail
