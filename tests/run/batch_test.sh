#!/bin/sh
# lexaret-batch as a script uses it: exit codes, "Done!", the error text with
# its full stop, the list file, and the three result files.
#   batch_test.sh BATCH            the native program
#   batch_test.sh BATCH.exe wine   the Windows program, through wine
# Output goes to files, never to pipes: wine's background processes would
# hold a pipe open.
set -u
batch=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
emulator="${2:-}"
source=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
. "$(dirname "$0")/checks.sh"
run() { $emulator "$batch" "$@"; }
# A path of this folder as the program shows it in messages.
shown() {
  if [ -n "$emulator" ]; then
    printf 'Z:%s' "$dir/$1" | tr '/' '\\'
  else
    printf '%s' "$dir/$1"
  fi
}
# Messages and lines end in CR LF on Windows consoles and files alike:
# text (checks.sh) reads them without.
cd "$dir"
printf 'the cat saw the dog' > one.txt
printf 'a b\n' > two.txt
printf 'one\ntwo\n' > list

run --format spaces --lag 2 --out res --list list >out 2>err
check "success exit" 0 $?
check "success output" "Done!" "$(text out)"
check "success quiet" "" "$(text err)"
check "averages lines" 3 "$(wc -l < resAverage.txt)"
check "averages entry" "one	5	2	2	1" "$(sed -n 2p resAverage.txt | tr -d '\r')"
check "list entry" "two	2	2	2	1" "$(sed -n 3p resAverage.txt | tr -d '\r')"
check "series" "Number of Tokens	Number of Types	Number of Hapax Legomena	Entropy" "$(head -n 1 res-Series.txt | tr -d '\r')"

run --out missing/res one >out 2>err
check "run error exit" 1 $?
# The reason is the system's own words (checked by the unit tests).
case "$(text err)" in
  "Cannot create file \"$(shown missing/res-Series.txt)\". "?*.) ;;
  *) echo "FAIL run error message: [$(text err)] (standard output: [$(text out)])"; fail=1 ;;
esac
check "no Done! after an error" "" "$(text out)"

run --lag 0 one >out 2>err
check "lag 0 exit" 1 $?
check "lag 0 message" "Floating point division by zero.
The lag must be at least 1." "$(text err)"

run --format nine one >out 2>err
check "usage exit" 2 $?
grep -q 'usage: lexaret-batch' err || { echo "FAIL usage text"; fail=1; }

run --help >out 2>err
check "help exit" 0 $?
for option in --format --lag --every --out --case-insensitive --list --help; do
  grep -q -- "$option" out || { echo "FAIL help lacks $option"; fail=1; }
done

run --list no-such-list >out 2>err
check "missing list exit" 1 $?
case "$(text err)" in
  "Cannot open file \"$(shown no-such-list)\". "?*.) ;;
  *) echo "FAIL missing list message: [$(text err)]"; fail=1 ;;
esac

if [ -z "$emulator" ]; then
  # Another run holds the series file (flock(1) takes the same lock a run
  # takes): this run fails at once and leaves the held file as it was.
  printf 'held' > busy-Series.txt
  flock busy-Series.txt "$batch" --out busy one >out 2>err
  check "held series exit" 1 $?
  check "held series message" "Cannot create file \"$dir/busy-Series.txt\". Another run of Lexaret is using the file." "$(text err)"
  check "held series untouched" "held" "$(cat busy-Series.txt)"

  # Ctrl+C and SIGTERM stop a run like a failure: exit 130 and 143, the
  # message, the series with whole lines, no distribution or averages file
  # (earlier ones stay).
  awk 'BEGIN { for (i = 0; i < 4000000; i++) printf "w%d ", i % 5000 }' > long.txt
  for signal in INT:130 TERM:143; do
    printf 'earlier' > stoppedAverage.txt
    rm -f stoppedDistribution.txt stopped-Series.txt
    "$batch" --format spaces --lag 100 --out stopped long long long >out 2>err &
    pid=$!
    # Stop once the series has started, while the run is still working.
    for _ in $(seq 100); do [ -s stopped-Series.txt ] && break; sleep 0.1; done
    kill -"${signal%:*}" $pid
    wait $pid
    check "SIG${signal%:*} exit" "${signal#*:}" $?
    check "SIG${signal%:*} message" "The run was stopped." "$(text err | head -n 1)"
    case "$(text err | sed -n 2p)" in
      "Kept, unfinished: \"$dir/stopped-Series.txt\" ("*" MB)."|"Kept, unfinished: \"$dir/stopped-Series.txt\" ("*" bytes).") ;;
      *) echo "FAIL SIG${signal%:*} kept files: [$(text err)]"; fail=1 ;;
    esac
    check "SIG${signal%:*} averages kept" "earlier" "$(cat stoppedAverage.txt)"
    check "SIG${signal%:*} no distribution" "absent" "$([ -e stoppedDistribution.txt ] && echo present || echo absent)"
    check "SIG${signal%:*} series whole lines" "$(printf '\r')" "$(tail -c 2 stopped-Series.txt | head -c 1)"
  done

  # A FIFO is refused at once, not waited for.
  mkfifo fifo
  timeout 10 "$batch" fifo >out 2>err
  check "fifo exit" 1 $?
  check "fifo message" "Cannot open file \"$dir/fifo\". Not a regular file." "$(text err)"
else
  # A device is refused as an input, at once. (Which reason depends on the
  # system: "NUL.txt" is the device too; the unit tests check the wording.)
  run NUL >out 2>err
  check "device exit" 1 $?
  check "device no Done!" "" "$(text out)"
  case "$(text err)" in
    "Cannot open file "*) ;;
    *) echo "FAIL device message: [$(text err)]"; fail=1 ;;
  esac
fi

# An input that is a result file of the same run.
run --lag 2 --out res res-Series.txt >out 2>err
check "input is result exit" 1 $?
check "input is result message" "Cannot create file \"$(shown res-Series.txt)\". It is also an input file of this run." "$(text err)"

# The encoding error says which file it concerns.
printf 'ok \300\257' > bad.txt
run bad >out 2>err
check "context exit" 1 $?
check "context lines" "No mapping for the Unicode character exists in the target multi-byte code page.
while reading \"$(shown bad.txt)\"
The first byte that is not UTF-8 is at line 1, byte 4 of the line (byte offset 3 in the file). Lexaret reads UTF-8 text only." "$(text err)"

# Numbers are whole decimal numbers; anything else is a usage error.
for value in 1e3 3.5 "5 " "" 4294967296 0x10; do
  run --lag "$value" one >out 2>err
  check "lag [$value] exit" 2 $?
  check "lag [$value] message" "lexaret-batch: option --lag needs a whole number from -1 to 4294967295, not \"$value\"" "$(text err | head -n 1)"
done

# Runs that compute less than asked for end in "Done!" and exit 0, with a
# warning for each thing the user should know; --strict makes them exit 1.
printf '' > empty.txt
printf '' > nolist
warned() {  # warned NAME EXPECTED-WARNINGS ARGUMENTS...
  name=$1 expected=$2
  shift 2
  run --format spaces --lag 2 --out warned "$@" >out 2>err
  check "$name exit" 0 $?
  check "$name output" "Done!" "$(text out)"
  check "$name warnings" "With warnings:
$expected" "$(text err)"
  run --strict --format spaces --lag 2 --out warned "$@" >out 2>err
  check "$name strict exit" 1 $?
}
warned "missing entry" '"missing" names no file.
As a file was missing, the second pass read nothing (the series and distributions hold the first pass alone).' one missing
warned "empty list" "The list of files is empty." --list nolist
warned "no token" '"empty" gave no token.' one empty
warned "shorter than the lag" '"two" has 2 tokens, fewer than the lag of 3: its averages are N/A.' --lag 3 one two
warned "result listed" '"res-Series.txt" is a result file of Lexaret, counted as a text.' res-Series.txt
run --strict --format spaces --lag 2 --out warned one >out 2>err
check "strict without warnings exit" 0 $?

# A folder gives its .txt files in name order, not the results of earlier
# runs kept there.
mkdir texts
cp two.txt texts/b.TXT
cp one.txt texts/a.txt
cp resAverage.txt texts/resAverage.txt
printf 'not a text' > texts/notes.md
run --format spaces --lag 2 --out folder texts >out 2>err
check "folder exit" 0 $?
if [ -n "$emulator" ]; then separator='\'; else separator=/; fi
check "folder entries" "texts${separator}a.txt texts${separator}b.TXT" "$(sed -n '2,$p' folderAverage.txt | cut -f 1 | tr -d '\r' | tr '\n' ' ' | sed 's/ $//')"

run --version >out 2>err
check "version exit" 0 $?
check "version" "lexaret-batch $(sed -n 's/^project(Lexaret VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")" "$(text out)"

# MTLD and MSTTR of each text, with the conventions as options.
printf 'a b a c a b d a b a c a b a a b c d e a b' > order.txt
run --format spaces --lag 5 --measures mtld,msttr --out order order >out 2>err
check "mtld exit" 0 $?
check "mtld per text" "order	21	4.90997409326425	0.7" "$(sed -n 2p order-PerText.txt | tr -d '\r')"
check "mtld no measures file" absent "$([ -e order-Measures.txt ] && echo present || echo absent)"
run --format spaces --lag 5 --measures mtld-ma-bid,vocd-d,mtld-ma-wrap,hdd --out moving order >out 2>err
check "moving averages exit" 0 $?
check "moving averages header" "File Name	Number Of Tokens	HD-D	MTLD-MA-Bid	MTLD-MA-Wrap	vocd-D" \
  "$(sed -n 1p moving-PerText.txt | tr -d '\r' | sed 's/^\xEF\xBB\xBF//')"
check "moving averages per text" "order	21	N/A	4.51515151515152	4.52380952380952	N/A" \
  "$(sed -n 2p moving-PerText.txt | tr -d '\r')"
# HD-D of a sample as large as the window is its TTR; per text, its own
# sample of 5 from the text's 21 tokens.
run --format spaces --lag 5 --measures ttr,hdd --hdd-sample 5 --out sample order >out 2>err
check "hdd sample exit" 0 $?
check "hdd sample is the ttr" "" "$(sed '1d' sample-Measures.txt | tr -d '\r' | awk -F '\t' '$2 != $3')"
check "hdd sample per text" "order	21	0.238095238095238	0.611823676839157" "$(sed -n 2p sample-PerText.txt | tr -d '\r')"
for bad in "--mtld-threshold 1.0" "--mtld-threshold .72" "--mtld-combine mean" "--msttr-segment 0" \
  "--hdd-sample 0" "--hdd-sample 100001"; do
  # shellcheck disable=SC2086
  run --measures mtld $bad order >out 2>err
  check "[$bad] exit" 2 $?
done

# Measure names in any case, with '_' or '-', and the groups: all is every
# measure, window those along the window, order those of a text's order.
for spec in "all:26" "ALL,ttr:26" "window:21" "order:7" "window,order:26" "TTR,Vocd_D:4"; do
  run --format spaces --lag 2 --measures "${spec%%:*}" --out names one >out 2>err
  check "measures ${spec%%:*} exit" 0 $?
  check "measures ${spec%%:*} columns" "${spec##*:}" "$(head -1 names-PerText.txt | tr -d '\r' | awk -F '\t' '{ print NF }')"
done
check "measures by any name" "Type-Token Ratio	vocd-D" "$(head -1 names-PerText.txt | tr -d '\r' | cut -f 3-)"
run --measures ttr,matr one >out 2>err
check "unknown measure exit" 2 $?
check "unknown measure message" 'lexaret-batch: unknown measure "matr"' "$(text err | head -n 1 | cut -d ';' -f 1)"
run --measures ttr,MATTR one >out 2>err
check "MATTR exit" 2 $?
check "MATTR message" "lexaret-batch: MATTR is TTR's mean over a file's windows: choose ttr, and STEM-MeasureMeans.txt gives it for each file" "$(text err | head -n 1)"

# Two lists and a file in between: entries in command-line order.
printf 'two\n' > list2
run --format spaces --lag 2 --out order --list list2 one --list list >out 2>err
check "lists exit" 0 $?
check "lists order" "two one one two" "$(sed -n '2,$p' orderAverage.txt | cut -f 1 | tr -d '\r' | tr '\n' ' ' | sed 's/ $//')"

[ $fail -eq 0 ] && echo "batch front end: all checks passed"
exit $fail
