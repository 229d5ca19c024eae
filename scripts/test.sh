#!/bin/sh
# Builds and runs the whole test suite: the tests as released, the Python
# module's and the R package's, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the Windows build of
# the core and lexaret-batch under wine, and a short run of each fuzzer over
# its seed corpus.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j2)
# The core's tests once more with the whole process on one processor, where
# the tokenizer's and the window's threads take turns: same results.
first_cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
taskset -c "$first_cpu" build/tests/lexaret_tests --gtest_brief=1
sh scripts/test-python-package.sh
sh scripts/test-r.sh

if [ ! -f build-sanitize/build.ninja ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLEXARET_SANITIZE=address,undefined -DLEXARET_BUILD_BENCH=OFF -DLEXARET_BUILD_PYTHON=OFF
fi
cmake --build build-sanitize
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2)

sh scripts/test-windows.sh

sh scripts/fuzz.sh 20
