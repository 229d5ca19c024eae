#!/bin/sh
# Configures (once) and builds Lexaret in build/, and installs its Python
# module into build/venv.
set -eu
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build
# The Python module, installed into its own environment (build/venv, with
# Debian's numpy and pandas), from the module just built.
if [ ! -x build/venv/bin/python ]; then
  /usr/bin/python3 -m venv --system-site-packages build/venv
fi
LEXARET_BUILD_DIR="$PWD/build" build/venv/bin/python -m pip install --quiet --no-build-isolation --no-index \
  --disable-pip-version-check ./python
