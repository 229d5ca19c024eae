#!/bin/sh
# lexaret-batch as a script uses it: exit codes, "Done!", the error text with
# its full stop, the list file, and the three result files.
set -u
batch="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]"
    fail=1
  fi
}

cd "$dir"
printf 'the cat saw the dog' > one.txt
printf 'a b\n' > two.txt
printf 'one\ntwo\n' > list

out=$("$batch" --format spaces --lag 2 --out res --list list 2>err)
check "success exit" 0 $?
check "success output" "Done!" "$out"
check "success quiet" "" "$(cat err)"
check "averages lines" 3 "$(wc -l < resAverage.txt)"
check "averages entry" "one	5	2	2	1" "$(sed -n 2p resAverage.txt | tr -d '\r')"
check "list entry" "two	2	2	2	1" "$(sed -n 3p resAverage.txt | tr -d '\r')"
check "series" "Number of Tokens	Number of Types	Number of Hapax Legomena	Entropy" "$(head -n 1 res-Series.txt | tr -d '\r')"

"$batch" --out missing/res one >out 2>err
check "run error exit" 1 $?
check "run error message" "Cannot create file \"$dir/missing/res-Series.txt\". No such file or directory." "$(cat err)"
check "no Done! after an error" "" "$(cat out)"

"$batch" --lag 0 one >out 2>err
check "lag 0 exit" 1 $?
check "lag 0 message" "Floating point division by zero." "$(cat err)"

"$batch" --format nine one >out 2>err
check "usage exit" 2 $?
grep -q '^usage: lexaret-batch' err || { echo "FAIL usage text"; fail=1; }

"$batch" --help >out 2>err
check "help exit" 0 $?
for option in --format --lag --every --out --case-insensitive --list --help; do
  grep -q -- "$option" out || { echo "FAIL help lacks $option"; fail=1; }
done

"$batch" --list no-such-list >out 2>err
check "missing list exit" 1 $?
check "missing list message" "Cannot open file \"$dir/no-such-list\". No such file or directory." "$(cat err)"

# Another run holds the series file (flock(1) takes the same lock a run
# takes): this run fails at once and leaves the held file as it was.
printf 'held' > busy-Series.txt
flock busy-Series.txt "$batch" --out busy one >out 2>err
check "held series exit" 1 $?
check "held series message" "Cannot create file \"$dir/busy-Series.txt\". Another run of Lexaret is using the file." "$(cat err)"
check "held series untouched" "held" "$(cat busy-Series.txt)"

# An input that is a result file of the same run.
"$batch" --lag 2 --out res res-Series.txt >out 2>err
check "input is result exit" 1 $?
check "input is result message" "Cannot create file \"$dir/res-Series.txt\". It is also an input file of this run." "$(cat err)"

# A FIFO is refused at once, not waited for.
mkfifo fifo
timeout 10 "$batch" fifo >out 2>err
check "fifo exit" 1 $?
check "fifo message" "Cannot open file \"$dir/fifo\". Not a regular file." "$(cat err)"

# The encoding error says which file it concerns.
printf 'ok \300\257' > bad.txt
"$batch" bad >out 2>err
check "context exit" 1 $?
check "context lines" "No mapping for the Unicode character exists in the target multi-byte code page.
while reading \"$dir/bad.txt\"" "$(cat err)"

# Numbers are whole decimal numbers; anything else is a usage error.
for value in 1e3 3.5 "5 " "" 4294967296 0x10; do
  "$batch" --lag "$value" one >out 2>err
  check "lag [$value] exit" 2 $?
  check "lag [$value] message" "lexaret-batch: option --lag needs a whole number from -1 to 4294967295, not \"$value\"" "$(head -n 1 err)"
done

# Two lists and a file in between: entries in command-line order.
printf 'two\n' > list2
"$batch" --format spaces --lag 2 --out order --list list2 one --list list >out 2>err
check "lists exit" 0 $?
check "lists order" "two one one two" "$(sed -n '2,$p' orderAverage.txt | cut -f 1 | tr -d '\r' | tr '\n' ' ' | sed 's/ $//')"

[ $fail -eq 0 ] && echo "batch front end: all checks passed"
exit $fail
