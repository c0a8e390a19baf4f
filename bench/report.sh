#!/usr/bin/env bash
# Produces the figures of bench/README.md on this machine, but for those of library.sh:
# reader loads per second, page checksum speed, one keystroke in a 100,000-entry table,
# velmora-tags against a plain 64 KiB read on 1,000 files, the comparison of two lists and
# velmora-tags --compare against reading both, bytes read per load, and peak memory of
# velmora-tags.
# Usage: bench/report.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

scripts/install-deps.sh build libbenchmark-dev flac vorbis-tools strace time

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_GUI=OFF >/dev/null
cmake --build "$build" >/dev/null

echo "== reader loads"
"$build/bench/bench_readers" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'mean|median'
echo "== page checksum"
"$build/bench/bench_crc" 2>/dev/null | grep -E 'bytes_per_second'
echo "== tag table"
"$build/bench/bench_table" 2>/dev/null | grep -E '^(keystroke|refresh)'
echo "== velmora-tags against open + 64 KiB read + close"
bench/cli-vs-read.sh "$build"
echo "== comparing two lists"
"$build/bench/bench_journal" --benchmark_filter=compare --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep median
"$build/bench/bench_compare" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  2>/dev/null | grep median
echo "== velmora-tags --compare against reading both"
bench/compare-vs-read.sh "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 4000 /dev/zero > "$work/silence.raw"
make_flac() {
  flac -s -f --force-raw-format --endian=little --sign=signed --channels=1 --bps=16 --sample-rate=8000 \
    --no-padding -o "$1" "$work/silence.raw"
  metaflac --remove --block-type=VORBIS_COMMENT "$1"
}
# 8 MB picture ahead of the comments.
head -c 8000000 /dev/urandom > "$work/cover.bin"
make_flac "$work/picture.flac"
metaflac --import-picture-from="3|image/png|cover|1x1x24/0|$work/cover.bin" "$work/picture.flac"
metaflac --set-tag=TITLE=Rain --set-tag=ARTIST=Ana "$work/picture.flac"
# 100,000 entries.
seq 1 100000 | sed 's/.*/FIELD&=value number &/' > "$work/tags.txt"
make_flac "$work/entries.flac"
metaflac --import-tags-from="$work/tags.txt" "$work/entries.flac"

# An ordinary Ogg Vorbis file, and one whose 600 KB comment spans ten pages.
oggenc -Q -r -B 16 -C 1 -R 8000 -t Rain -a Ana -o "$work/ordinary.ogg" "$work/silence.raw"
printf 'LYRICS=%s\n' "$(head -c 600000 /dev/zero | tr '\0' 'l')" > "$work/lyrics.txt"
cp "$work/ordinary.ogg" "$work/pages.ogg"
vorbiscomment -w -c "$work/lyrics.txt" "$work/pages.ogg"
make_flac "$work/ordinary.flac"
metaflac --set-tag=TITLE=Rain --set-tag=ARTIST=Ana "$work/ordinary.flac"

echo "== bytes read per load and peak memory of velmora-tags"
tool="$build/src/app/velmora-tags"
for f in ordinary.flac ordinary.ogg picture.flac pages.ogg entries.flac; do
  path="$work/$f"
  size=$(stat -c %s "$path")
  bytes=$(strace -e trace=openat,read,pread64 -o "$work/trace" "$tool" "$path" >/dev/null 2>&1;
          awk -v file="$path" '
            /openat\(/ { inside = index($0, file) > 0; next }
            inside && /^(read|pread64)\(3,/ { n = $NF; if (n > 0) total += n }
            END { print total + 0 }' "$work/trace")
  peak=$(/usr/bin/time -f %M "$tool" "$path" 2>&1 >/dev/null | tail -1)
  echo "$f: file ${size} bytes, read ${bytes} bytes, peak memory ${peak} KiB"
done
