#!/usr/bin/env bash
# Builds Velmora and runs every test: once in a normal build, the tests that need no
# display once more under AddressSanitizer and UndefinedBehaviorSanitizer, and those of
# velmora-tags' threads under ThreadSanitizer. Warnings are errors, and the sources must
# match the project's clang-format settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_GUI=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

threads='tst_orderedreads tst_cachedreads tst_batch'
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TSAN=ON -DVELMORA_GUI=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# shellcheck disable=SC2086
cmake --build build-tsan -j"$jobs" --target velmora-tags $threads
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R "^(${threads// /|})\$"
