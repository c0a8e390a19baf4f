#!/usr/bin/env bash
# Builds Velmora and runs every test: once in a normal build, the tests that need no
# display once more under AddressSanitizer and UndefinedBehaviorSanitizer, and those of
# velmora-tags' threads under ThreadSanitizer. Warnings are errors, the sources must match
# the project's clang-format settings and pass its clang-tidy checks, and every benchmark
# is built and run once, briefly. Each stage says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
stage_start=$SECONDS
stage() {
  echo "== $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DVELMORA_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build -j"$jobs"
stage "the build"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300 -LE bench
stage "the tests"
ctest --test-dir build --output-on-failure -L bench
stage "the benchmarks, once each"
run-clang-tidy -p build -quiet -j"$jobs" "$PWD/src/" >build/clang-tidy.log 2>&1 || {
  grep -E 'warning:|error:' build/clang-tidy.log
  exit 1
}
stage "clang-tidy"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_GUI=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
stage "the sanitized build and tests"

threads='tst_orderedreads tst_cachedreads tst_batch'
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TSAN=ON -DVELMORA_GUI=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# shellcheck disable=SC2086
cmake --build build-tsan -j"$jobs" --target velmora-tags $threads
ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 600 -R "^(${threads// /|})\$"
stage "the thread-sanitized build and tests"
