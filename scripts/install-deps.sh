#!/bin/sh
# Installs the Debian packages Lexaret needs to build, test and run, and only
# those that are missing, so a second run costs nothing.
set -eu
packages="cmake ninja-build g++ libgtest-dev libbenchmark-dev qt6-base-dev clang-14 libclang-rt-14-dev locales pkg-config libxcb1-dev xvfb xauth python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pandas python3-pytest python3-venv python3-pip python3-setuptools python3-wheel python3-build python3-dask python3-distributed python3-tqdm python3-ipykernel nlohmann-json3-dev"
case "${1:-}" in
  --with-display) packages="$packages xvfb xauth" ;;
  # A real text for the benchmarks: the King James Bible.
  --bench-texts) packages="$packages bible-kjv" ;;
  # Pictures of the real program for the README: Xvfb, xdotool to drive it,
  # ImageMagick's import to take the pictures.
  --screenshots) packages="$packages xvfb xauth xdotool imagemagick" ;;
  # The Windows cross build: mingw-w64 with posix threads, wine to run what
  # it builds, zip and wixl (with msitools to look inside) for the
  # packages, and Xvfb with xdotool to start the packaged window program
  # and press its buttons.
  --windows) packages="$packages g++-mingw-w64-x86-64-posix wine wine64 zip unzip wixl msitools xvfb xauth xdotool python3-markdown" ;;
  --windows-screenshots)
    packages="$packages g++-mingw-w64-x86-64-posix wine wine64 zip unzip wixl msitools xvfb xauth xdotool imagemagick python3-markdown" ;;
esac
# R: the R package (built with Rcpp, tested with testthat, its frames
# tibbles, its examples drawn with ggplot2, its help made with roxygen2) and
# the Python module called from R as an R user does (reticulate); without
# the recommended R packages.
r_packages="r-base-core r-base-dev r-cran-rcpp r-cran-testthat r-cran-tibble r-cran-ggplot2 r-cran-roxygen2 r-cran-reticulate"
missing_of() {
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      printf ' %s' "$package"
    fi
  done
}
# shellcheck disable=SC2086
missing=$(missing_of $packages)
# shellcheck disable=SC2086
missing_r=$(missing_of $r_packages)
if [ -n "$missing$missing_r" ]; then
  echo "Installing:$missing$missing_r"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  [ -z "$missing" ] || apt-get install -y -qq $missing
  # shellcheck disable=SC2086
  [ -z "$missing_r" ] || apt-get install -y -qq --no-install-recommends $missing_r
fi
