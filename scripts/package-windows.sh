#!/bin/sh
# Builds dist/lexaret-<version>-windows-x64.zip from the Windows build's
# install step: lexaret-batch.exe (linked statically: it needs no DLL) and,
# when Qt for Windows is there, Lexaret.exe with exactly the Qt libraries,
# plugins and C++ runtime it needs; all stripped; with a README for Windows
# users and the documentation as one HTML page; and, with the window program, the same files as the installer
# dist/lexaret-<version>-windows-x64.msi (per user, no administrator rights
# needed; see packaging/lexaret.wxs). Prints the paths of what it made.
# Installs what it needs.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --windows
sh scripts/configure-windows.sh
cmake --build build-windows
version=$(sed -n 's/^project(Lexaret VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="lexaret-$version-windows-x64"
stage="build-windows/package/$name"
rm -rf "build-windows/package"
mkdir -p "$stage" dist
cmake --install build-windows --prefix "$stage" > /dev/null
find "$stage" -name '*.exe' -o -name '*.dll' | while read -r binary; do
  x86_64-w64-mingw32-strip --strip-unneeded "$binary"
done
sed 's/$/\r/' packaging/README-windows.txt > "$stage/README.txt"
/usr/bin/python3 scripts/docs-html.py "$stage/documentation.html"
rm -f "dist/$name.zip"
(cd build-windows/package && zip -q -r "../../dist/$name.zip" "$name")
echo "dist/$name.zip"
if [ -f "$stage/Lexaret.exe" ]; then
  sh scripts/build-msi.sh "$stage" "$version" "dist/$name.msi"
  echo "dist/$name.msi"
else
  rm -f "dist/$name.msi"
  echo "NOTE: no window program, so no installer: it installs the window program above all"
fi
