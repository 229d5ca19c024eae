#!/bin/sh
# Builds the R package and installs it into build/R: the package's own files
# (r/) and the computation's sources (platform/, tokenizer/, numeric/,
# stats/, run/, and the JSON parser's header) put together in
# build/R-package/lexaret, with a Makevars that lists them; R CMD build makes
# the tarball (build/R-package/lexaret_VERSION.tar.gz) that installs anywhere
# with R CMD INSTALL, offline. The package compiles the same sources as
# every other front end, with no floating-point contraction, so it gives
# the same bits.
#
#   sh scripts/build-r.sh [--check]    --check: R CMD check --no-manual too
set -eu
cd "$(dirname "$0")/.."
root=$PWD
stage=build/R-package/lexaret
rm -rf build/R-package
mkdir -p build/R-package build/R
cp -r r "$stage"
for folder in platform tokenizer numeric stats run; do
  mkdir -p "$stage/src/core/$folder"
  for file in "$folder"/*.h "$folder"/*.cpp "$folder"/*.inc; do
    [ -e "$file" ] && cp "$file" "$stage/src/core/$folder/"
  done
done
mkdir -p "$stage/src/core/third-party"
cp -r /usr/include/nlohmann "$stage/src/core/third-party/"
version=$(sed -n 's/^Version: //p' r/DESCRIPTION)
grep -q "project(Lexaret VERSION $version" CMakeLists.txt || { echo "r/DESCRIPTION's version is not the project's"; exit 1; }

# The objects: every source of the five folders, a system's own files of
# platform/ by the system.
objects() {
  system=$1
  (cd "$stage/src" && for file in core/platform/*.cpp core/tokenizer/*.cpp core/numeric/*.cpp core/stats/*.cpp \
      core/run/*.cpp; do
    case $file in
      # The console's standard streams are not R's: R's package reads and
      # writes none (src/Console.cpp says so, if it is asked to).
      core/platform/Console_*) continue ;;
      *_posix.cpp) [ "$system" = posix ] || continue ;;
      *_windows.cpp) [ "$system" = windows ] || continue ;;
    esac
    printf ' \\\n  %s' "${file%.cpp}.o"
  done)
}
makevars() {
  system=$1
  cat <<EOF
# Made by scripts/build-r.sh: the computation's sources, as every front end
# compiles them.
CXX_STD = CXX20
PKG_CPPFLAGS = -Icore -Icore/third-party -DLEXARET_VERSION='"$version"' $2
PKG_CXXFLAGS = @FP_CONTRACT@
PKG_LIBS = $3
OBJECTS = lexaret.o Console.o RcppExports.o$(objects "$system")
EOF
}
# configure writes Makevars from Makevars.in, the flag against contraction
# in where the compiler takes it.
makevars posix "" "-pthread" > "$stage/src/Makevars.in"
makevars windows "-DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN" "-lpsapi -lshell32 -ladvapi32" > "$stage/src/Makevars.win.in"
Rscript -e 'Rcpp::compileAttributes("build/R-package/lexaret")' > /dev/null

jobs=$(nproc 2>/dev/null || echo 2)
export MAKEFLAGS="-j$jobs"
(cd build/R-package && R CMD build --no-build-vignettes --no-manual lexaret > build.log 2>&1) ||
  { cat build/R-package/build.log; exit 1; }
tarball=build/R-package/lexaret_$version.tar.gz
R CMD INSTALL --no-test-load -l build/R "$tarball" > build/R-package/install.log 2>&1 ||
  { cat build/R-package/install.log; exit 1; }
echo "installed into $root/build/R from $tarball"
if [ "${1:-}" = --check ]; then
  # The tests run on their own (scripts/test-r.sh), against the package
  # installed: the check looks at the package, not at them again.
  (cd build/R-package && _R_CHECK_FORCE_SUGGESTS_=false R CMD check --no-manual --no-tests "lexaret_$version.tar.gz" \
    > check.log 2>&1) || { cat build/R-package/check.log; exit 1; }
  grep -E "^Status|WARNING|ERROR|NOTE" build/R-package/check.log || true
fi
