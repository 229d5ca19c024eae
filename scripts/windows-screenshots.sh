#!/bin/sh
# Pictures of the Windows program as wine draws it with the windows
# platform under Xvfb (no window manager, so no frames): the main window,
# the "Done!" box and the Info window, into docs/ for the README. Builds the
# Windows package first; installs what it needs.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --windows-screenshots
zip=$(sh scripts/package-windows.sh | grep '\.zip$')
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
wine cmd /c exit > build-windows/wine-start.log 2>&1
sh tests/ui/packaged_window_check.sh "$zip" docs
wineserver -k > /dev/null 2>&1 || true
ls docs/windows-*.png
