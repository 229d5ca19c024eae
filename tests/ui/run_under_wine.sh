#!/bin/sh
# Runs a QTest program under wine: the offscreen platform on the command line
# (wine does not pass QT_* variables on), the log to a file (wine loses
# QTest's console output when its output is redirected), the log shown, and
# the test's own exit code returned.
#   run_under_wine.sh TEST.exe LOGFILE
set -u
exe="$1"
log="$2"
rm -f "$log"
wine "$exe" -platform offscreen -o "Z:$(printf '%s' "$log" | tr '/' '\\'),txt" > "$log.wine" 2>&1
status=$?
if [ -f "$log" ]; then cat "$log"; else echo "no test log; wine said:"; cat "$log.wine"; status=1; fi
exit $status
