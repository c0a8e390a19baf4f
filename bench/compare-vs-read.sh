#!/usr/bin/env bash
# Times velmora-tags --compare of a FLAC file of 100,000 entries with its patch (the same
# list, and the list with one entry changed in the middle) against reading the two alone:
# velmora-tags printing the file's patch, and cat reading the patch. Processor time (user
# and system) of the best of seven runs after one that warms the page cache, and that
# run's peak resident memory.
# Usage: bench/compare-vs-read.sh [BUILD_DIR]   (needs flac)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_GUI=OFF >/dev/null
cmake --build "$build" --target velmora-tags cpu-time >/dev/null
tool=$build/src/app/velmora-tags

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 4000 /dev/zero > "$work/silence.raw"
flac -s -f --force-raw-format --endian=little --sign=signed --channels=1 --bps=16 --sample-rate=8000 \
  --no-padding -o "$work/song.flac" "$work/silence.raw"
seq 1 100000 | sed 's/.*/FIELD&=value number &/' > "$work/tags.txt"
metaflac --remove-all-tags --import-tags-from="$work/tags.txt" "$work/song.flac"
"$tool" "$work/song.flac" > "$work/song.tag.txt"
sed '50000s/number/Number/' "$work/song.tag.txt" > "$work/changed.tag.txt"

# "CPU_MS PEAK_KIB" of the run that took the least processor time.
best() {
  "$build/bench/cpu-time" "$@" >/dev/null
  local best= peak=
  for _ in 1 2 3 4 5 6 7; do
    local cpu rss wall
    read -r cpu rss wall < <("$build/bench/cpu-time" "$@")
    if [ -z "$best" ] || [ "$cpu" -lt "$best" ]; then best=$cpu; peak=$rss; fi
  done
  awk -v us="$best" -v kib="$peak" 'BEGIN { printf "%.1f %d\n", us / 1000, kib }'
}

read -r same_ms same_kib < <(best "$tool" --compare -q "$work/song.flac" "$work/song.tag.txt")
read -r one_ms one_kib < <(best "$tool" --compare "$work/song.flac" "$work/changed.tag.txt")
read -r file_ms file_kib < <(best "$tool" "$work/song.flac")
read -r patch_ms patch_kib < <(best cat "$work/song.tag.txt")
echo "file: $(stat -c %s "$work/song.flac") bytes, patch: $(stat -c %s "$work/song.tag.txt") bytes"
echo "--compare, equal:            ${same_ms} ms, peak ${same_kib} KiB"
echo "--compare, one entry changed: ${one_ms} ms, peak ${one_kib} KiB"
echo "reading the file:            ${file_ms} ms, peak ${file_kib} KiB"
echo "reading the patch (cat):     ${patch_ms} ms, peak ${patch_kib} KiB"
awk -v a="$one_ms" -v b="$file_ms" -v c="$patch_ms" \
  'BEGIN { printf "ratio, one change against reading both: %.2f\n", a / (b + c) }'
