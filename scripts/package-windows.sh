#!/bin/sh
# Builds dist/lexaret-<version>-windows-x64.zip: lexaret-batch.exe, linked
# statically (it needs no DLL beside it) and stripped, with a README for
# Windows users. Installs what it needs.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --windows
if [ ! -f build-windows/build.ninja ]; then
  cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DLEXARET_BUILD_UI=OFF -DLEXARET_BUILD_BENCH=OFF
fi
cmake --build build-windows --target lexaret-batch
version=$(sed -n 's/^project(Lexaret VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="lexaret-$version-windows-x64"
stage="build-windows/package/$name"
rm -rf "build-windows/package"
mkdir -p "$stage" dist
x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/lexaret-batch.exe" build-windows/lexaret-batch.exe
sed 's/$/\r/' packaging/README-windows.txt > "$stage/README.txt"
rm -f "dist/$name.zip"
(cd build-windows/package && zip -q -r "../../dist/$name.zip" "$name")
echo "dist/$name.zip"
