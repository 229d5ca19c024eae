#!/bin/sh
# Cross-builds Lexaret for Windows with mingw-w64 and runs it under wine: the
# unit tests, the window tests, the batch front end's checks, a byte
# comparison of native and Windows results, and the package. Called by
# scripts/test.sh after the native build; installs what it needs.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --windows
sh scripts/configure-windows.sh
cmake --build build-windows

# wine keeps its own Windows in a folder of the build, made on the first
# start, which takes a while: it is made here, and the server that made it
# has ended, before one server starts for all the tests, with wine's
# background services. Their output goes to files: a service started by a
# test would hold the test's output pipe open, and ctest would wait for ever.
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# A first start on a fresh machine can fail on its own (a program of wine's
# that cannot be loaded yet, exit 53); each try is logged, and a try that
# fails is ended and made again before anything of ours runs.
log=build-windows/wine-start.log
: > "$log"
wine_ready=no
stumbled=no
for try in 1 2 3; do
  echo "== try $try" >> "$log"
  wine wineboot -i >> "$log" 2>&1 || { echo "wineboot -i: exit $?" >> "$log"; stumbled=yes; }
  wineserver -w || true
  if wine cmd /c exit >> "$log" 2>&1; then wine_ready=yes; break; fi
  echo "cmd /c exit: exit $?" >> "$log"
  stumbled=yes
  wineserver -k >/dev/null 2>&1 || true
  sleep 2
done
if [ "$wine_ready" != yes ]; then
  # wine itself, not Lexaret, fails here: the cross build above stands, and
  # what could not run is said plainly instead of failing every test.
  echo "WARNING: wine cannot start its own programs on this machine; the Windows programs were built but NOT run. wine's log:"
  cat "$log"
  exit 0
fi
if [ "$stumbled" = yes ]; then
  echo "note: wine's first start needed more than one try; its log:"
  cat "$log"
fi
wineserver -w || true
# One server for all the tests, and wine's services started under it now,
# with their output in the log, so that no test's start leaves them holding
# its output.
wineserver -p > build-windows/wineserver.log 2>&1
wine cmd /c exit >> "$log" 2>&1 || echo "note: wine's services did not start before the tests (see $log)"
# A test that hangs under wine fails the run instead of holding it.
(cd build-windows && timeout 2400 ctest --output-on-failure --timeout 1200)
sh tests/run/cross_identical.sh build/lexaret-batch build-windows/lexaret-batch.exe

# The package: its program runs from an empty folder, with nothing beside it.
made=$(sh scripts/package-windows.sh)
echo "$made"
zip=$(echo "$made" | grep '\.zip$')
msi=$(echo "$made" | grep '\.msi$' || true)
unpacked=$(mktemp -d)
unzip -q "$zip" -d "$unpacked"
printf 'a b a c' > "$unpacked/t.txt"
status=0
(cd "$unpacked" && wine lexaret-*/lexaret-batch.exe --lag 2 t.txt > said.txt 2>&1) || status=$?
echo "exit status $status" >> "$unpacked/said.txt"
grep -q "Done!" "$unpacked/said.txt" && [ -f "$unpacked/OutputAverage.txt" ] || { echo "FAIL: the packaged program"; cat "$unpacked/said.txt"; exit 1; }
for doc in README.txt documentation.html; do
  [ -f "$unpacked"/lexaret-*/"$doc" ] || { echo "FAIL: the package has no $doc"; exit 1; }
done
rm -rf "$unpacked"
echo "package: $zip runs from an empty folder"
if unzip -l "$zip" | grep -q Lexaret.exe; then
  # Driving a window from outside depends on timing; a second, fresh try
  # keeps a slow moment from failing CI, while a missing DLL fails both.
  sh tests/ui/packaged_window_check.sh "$zip" || sh tests/ui/packaged_window_check.sh "$zip"
fi
# The installer, in a wine prefix of its own: install, run, upgrade, refuse
# a downgrade, uninstall.
if [ -n "$msi" ]; then
  sh tests/run/msi_check.sh "$msi" "$zip" build/lexaret-batch "build-windows/package/$(basename "$zip" .zip)"
fi
