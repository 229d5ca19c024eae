# What the shell tests share, sourced by each: a check that says what it
# expected and what it got, and text without CR. `fail` is 1 once any
# check failed.
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s: expected [%s], got [%s]\n' "$1" "$2" "$3"
    fail=1
  fi
}
text() { tr -d '\r' < "$1"; }
