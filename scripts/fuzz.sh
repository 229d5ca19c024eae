#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 60) from its committed seed corpus. Findings land in build-fuzz/findings/;
# the script fails when any fuzzer reports one. Undefined behaviour is a
# finding too: the targets are built not to recover from it, it halts the
# run, and any "runtime error" in a log fails the script even so. So is a
# process past 1 GB or a single allocation past 256 MB: no input of a few
# kilobytes needs either.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if [ ! -f build-fuzz/build.ninja ]; then
  CXX=clang++-14 CC=clang-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLEXARET_BUILD_FUZZ=ON -DLEXARET_BUILD_UI=OFF -DLEXARET_BUILD_BENCH=OFF -DLEXARET_BUILD_TESTS=OFF -DLEXARET_BUILD_PYTHON=OFF
fi
cmake --build build-fuzz
mkdir -p build-fuzz/findings
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
status=0
fuzzers="${LEXARET_FUZZERS:-Utf8_fuzz Scanners_fuzz ArabicNormalizer_fuzz NumberText_fuzz NaturalLog_fuzz ResultFiles_fuzz MtldWalks_fuzz TokenLines_fuzz}"
for fuzzer in $fuzzers; do
  work="build-fuzz/corpus/$fuzzer"
  mkdir -p "$work"
  cp fuzz/corpus/"$fuzzer"/* "$work"/
  echo "fuzzing $fuzzer for ${seconds}s"
  if ! ./build-fuzz/fuzz/"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 -print_final_stats=1 \
      -artifact_prefix=build-fuzz/findings/"$fuzzer"- "$work" > build-fuzz/"$fuzzer".log 2>&1; then
    echo "FINDING in $fuzzer:"
    tail -n 40 build-fuzz/"$fuzzer".log
    status=1
  elif grep -q "runtime error" build-fuzz/"$fuzzer".log; then
    echo "FINDING in $fuzzer (undefined behaviour):"
    grep -A 10 "runtime error" build-fuzz/"$fuzzer".log | head -n 40
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec" build-fuzz/"$fuzzer".log || true
done
exit $status
