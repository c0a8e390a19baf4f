#!/usr/bin/env bash
# Times velmora-tags on 1,000 ordinary tagged files (500 FLAC, 500 Ogg Vorbis, made by the
# real encoders) against read64k, which only opens each file, reads 64 KiB and closes it.
# Usage: bench/cli-vs-read.sh [BUILD_DIR]   (needs flac and vorbis-tools)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_GUI=OFF >/dev/null
cmake --build "$build" --target velmora-tags read64k >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 320000 /dev/urandom > "$work/noise.raw"
tags=(-T "TITLE=Rain on the roof" -T "ARTIST=Ana" -T "ALBUM=Weather" -T "DATE=2024" -T "TRACKNUMBER=3"
      -T "GENRE=Ambient" -T "COMMENT=recorded at home")
flac -s --force-raw-format --endian=little --sign=signed --channels=2 --bps=16 --sample-rate=44100 \
  "${tags[@]}" -o "$work/one.flac" "$work/noise.raw"
oggenc -Q -r -B 16 -C 2 -R 44100 -t "Rain on the roof" -a Ana -l Weather -d 2024 -N 3 -G Ambient \
  -c "COMMENT=recorded at home" -o "$work/one.ogg" "$work/noise.raw"
mkdir "$work/set"
for i in $(seq 1 500); do
  cp "$work/one.flac" "$work/set/$i.flac"
  cp "$work/one.ogg" "$work/set/$i.ogg"
done
files=("$work"/set/*)

# Best of seven runs, in milliseconds, after one run to warm the page cache.
best_ms() {
  "$@" >/dev/null
  local best=
  for _ in 1 2 3 4 5 6 7; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

tags_ms=$(best_ms "$build/src/app/velmora-tags" "${files[@]}")
read_ms=$(best_ms "$build/bench/read64k" "${files[@]}")
echo "files: ${#files[@]} ($(du -sh "$work/set" | cut -f1))"
echo "velmora-tags: ${tags_ms} ms"
echo "read64k:      ${read_ms} ms"
awk -v a="$tags_ms" -v b="$read_ms" 'BEGIN { if (b > 0) printf "ratio:        %.2f\n", a / b }'
