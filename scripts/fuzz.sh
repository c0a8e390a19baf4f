#!/usr/bin/env bash
# Builds the libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each for the given number of seconds, seeded with the test fixtures and fuzz/corpus
# (the same seeds the tests replay through each target).
# Usage: scripts/fuzz.sh SECONDS [TARGET...]
# (targets: fuzz_comment_block fuzz_flac fuzz_ogg fuzz_entry_list fuzz_picture_block
#  fuzz_entry_split fuzz_flac_blocks fuzz_cached_reads fuzz_patch fuzz_flac_pictures)
# The readers and the text layer are instrumented as the targets are, so libFuzzer sees
# their branches. fuzz_cached_reads makes its files in the working folder, the repository,
# whose file system must be a disk's for their pages to be taken out of memory.
# Crashes land in fuzz-out/TARGET/; each one found becomes a row of the reader tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(fuzz_comment_block fuzz_flac fuzz_ogg fuzz_entry_list fuzz_picture_block fuzz_entry_split
           fuzz_flac_blocks fuzz_cached_reads fuzz_patch fuzz_flac_pictures)

scripts/install-deps.sh clang-14 libclang-rt-14-dev cmake ninja-build

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON >/dev/null
cmake --build build-fuzz >/dev/null

for target in "${targets[@]}"; do
  corpus=fuzz-out/$target/corpus
  mkdir -p "$corpus" "fuzz-out/$target/crashes"
  case $target in
    fuzz_flac) cp tests/fixtures/*.flac "$corpus/" 2>/dev/null || true ;;
    fuzz_cached_reads) cp tests/fixtures/*.* fuzz/corpus/fuzz_flac/* "$corpus/" ;;
    fuzz_ogg) cp tests/fixtures/*.ogg tests/fixtures/*.oga tests/fixtures/*.opus tests/fixtures/*.spx "$corpus/" 2>/dev/null || true ;;
    fuzz_entry_split) cp tests/fixtures/expected/*.patch "$corpus/" ;;
  esac
  [ ! -d "fuzz/corpus/$target" ] || cp "fuzz/corpus/$target"/* "$corpus/"
  echo "== $target: ${seconds}s"
  build-fuzz/fuzz/$target "$corpus" -max_total_time="$seconds" -max_len=262144 -rss_limit_mb=1024 \
    -timeout=120 -artifact_prefix="fuzz-out/$target/crashes/" -print_final_stats=1 2>&1 |
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)' || true
  echo "crashes: $(find "fuzz-out/$target/crashes" -type f | wc -l)"
done
