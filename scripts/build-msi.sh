#!/bin/sh
# Builds a Windows installer (MSI) with wixl from packaging/lexaret.wxs and
# a folder holding exactly what the zip holds, and checks that it installs
# every file of that folder and nothing else.
#   build-msi.sh STAGE_FOLDER VERSION OUT.msi
# VERSION is the project's version; the tests build one with a lower
# number to try an upgrade.
set -eu
stage=$(cd "$1" && pwd); version="$2"
out=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
cd "$(dirname "$0")/.."
# wixl takes sources by relative paths only, and may say it failed without
# an exit status: the package must be there.
rm -f "$out"
wixl -a x64 -D Version="$version" -D Stage="$(realpath --relative-to=. "$stage")" -D Icon=ui/lexaret.ico \
  -o "$out" packaging/lexaret.wxs
[ -s "$out" ] || { echo "wixl made no $out"; exit 1; }
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
# msiextract lays the files out under the folders the installer names,
# below %LOCALAPPDATA%.
mkdir "$check/extracted"
msiextract -C "$check/extracted" "$out" > /dev/null
(cd "$check/extracted/Programs/Lexaret" && find . -type f | sort) > "$check/in-msi"
(cd "$stage" && find . -type f | sort) > "$check/in-stage"
if ! cmp -s "$check/in-msi" "$check/in-stage"; then
  echo "the installer's files are not the package's:"
  diff "$check/in-stage" "$check/in-msi" || true
  exit 1
fi
(cd "$stage" && find . -type f -exec cmp {} "$check/extracted/Programs/Lexaret/{}" \;) || exit 1
