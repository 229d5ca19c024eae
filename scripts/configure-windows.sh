#!/bin/sh
# Configures (once) the Windows cross build in build-windows/. The window
# program is built too when Qt for Windows is where LEXARET_QT_WINDOWS says
# (by default ../shared/qt6-mingw/ beside the project); without it, only the
# core and lexaret-batch are, and this says so.
set -eu
cd "$(dirname "$0")/.."
qt="${LEXARET_QT_WINDOWS:-$(cd .. && pwd)/shared/qt6-mingw/qt6.4.2-mingw-w64-x86_64.tar.xz}"
if [ -e "$qt" ]; then
  ui=ON
else
  ui=OFF
  echo "NOTE: no Qt for Windows at $qt: the window program is not cross-built (set LEXARET_QT_WINDOWS)"
fi
if [ ! -f build-windows/build.ninja ]; then
  cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DLEXARET_BUILD_BENCH=OFF -DLEXARET_BUILD_PYTHON=OFF -DLEXARET_BUILD_UI=$ui -DLEXARET_QT_WINDOWS="$qt"
fi
