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

[ $fail -eq 0 ] && echo "batch front end: all checks passed"
exit $fail
