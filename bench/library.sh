#!/usr/bin/env bash
# Processor time per file of velmora-tags, TagLib and the exact floor (open, pread exactly
# the comment bytes into one reused buffer, close) on a generated library of 2,000 files,
# and on Ogg Vorbis files with one comment of 16 B to 63 MiB; peak memory on the largest.
# Usage: bench/library.sh [BUILD_DIR]      ROUNDS=N sets the interleaved rounds (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
rounds=${ROUNDS:-9}

scripts/install-deps.sh build libbenchmark-dev flac vorbis-tools opus-tools python3-mutagen \
  libtag1-dev
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_GUI=OFF >/dev/null
cmake --build "$build" --target velmora-tags floor cpu-time taglib_tags >/dev/null
tags=$build/src/app/velmora-tags
taglib=$build/bench/taglib_tags
floor=$build/bench/floor
cputime=$build/bench/cpu-time
python=/usr/bin/python3  # Debian's, which has mutagen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Half a second of a stereo tone, encoded once by each encoder.
mkdir "$work/base"
$python -c '
import math, struct, sys
sys.stdout.buffer.write(b"".join(struct.pack("<hh", int(8000 * math.sin(i * 0.06)),
                                              int(8000 * math.sin(i * 0.05))) for i in range(22050)))
' > "$work/base/tone.raw"
raw=(--endian=little --sign=signed --channels=2 --bps=16 --sample-rate=44100)
flac -s --force-raw-format "${raw[@]}" -o "$work/base/base.flac" "$work/base/tone.raw"
oggenc -Q -r -B 16 -C 2 -R 44100 -o "$work/base/base.ogg" "$work/base/tone.raw"
opusenc --quiet --raw --raw-bits 16 --raw-chan 2 --raw-rate 44100 "$work/base/tone.raw" \
  "$work/base/base.opus"

# Prints the median processor time, in microseconds, of each command given, run in
# turn round after round so that a drift of the machine hits all alike.
# Each command is one string of words; its file list is read from a file named in it.
medians() {
  local -a commands=("$@")
  local r i
  for i in "${!commands[@]}"; do : > "$work/times.$i"; done
  for ((r = 0; r <= rounds; r++)); do
    for i in "${!commands[@]}"; do
      # shellcheck disable=SC2086
      read -r micros _ < <($cputime ${commands[$i]})
      [ "$r" -gt 0 ] && echo "$micros" >> "$work/times.$i"  # round 0 warms the page cache
    done
  done
  for i in "${!commands[@]}"; do
    sort -n "$work/times.$i" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
  done
}

# Per-file time of each program on a set of files: (median over the set minus median on
# its first file alone) over one file fewer, so that starting a program is not counted.
# Prints: velmora-tags TagLib floor, in microseconds. With a second argument "no-taglib",
# TagLib is left out (its time grows with the square of an Ogg comment's size) and 0 given.
per_file() {
  local list=$1 n compare=$taglib
  [ "${2:-}" = no-taglib ] && compare=true
  n=$(wc -l < "$list")
  $python bench/make_library.py ranges $(cat "$list") > "$list.ranges"
  head -1 "$list" > "$list.one"
  head -1 "$list.ranges" > "$list.one.ranges"
  local -a all one
  mapfile -t all < <(medians "$tags $(tr '\n' ' ' < "$list")" \
                             "$compare $(tr '\n' ' ' < "$list")" "$floor $list.ranges")
  mapfile -t one < <(medians "$tags $(cat "$list.one")" "$compare $(cat "$list.one")" \
                             "$floor $list.one.ranges")
  awk -v n="$n" -v a="${all[*]}" -v o="${one[*]}" -v skip="${2:-}" 'BEGIN {
    split(a, A, " "); split(o, O, " ")
    for (i = 1; i <= 3; i++) printf "%.1f ", i == 2 && skip != "" ? 0 : (A[i] - O[i]) / (n - 1)
    print "" }'
}

row() {  # name, list file
  read -r v t f < <(per_file "$2")
  awk -v name="$1" -v n="$(wc -l < "$2")" -v v="$v" -v t="$t" -v f="$f" 'BEGIN {
    printf "| %s (%d files) | %.0f µs | %.0f µs | %.0f µs | %.2f | %.2f |\n", name, n, v, t, f, v / f, t / f }'
}

echo "== library of 2,000 files: processor time per file, median of $rounds interleaved rounds"
$python bench/make_library.py library "$work/base" "$work/lib" 2000
ls "$work"/lib/* > "$work/all"
grep -E -- '-(ogg|opus)-picture\.' "$work/all" > "$work/cover"
grep -v -- '-picture\.' "$work/all" > "$work/plain"
echo "| files | velmora-tags | TagLib | floor | velmora-tags / floor | TagLib / floor |"
echo "|---|---|---|---|---|---|"
row "whole library" "$work/all"
row "Ogg files with a cover" "$work/cover"
row "files without pictures" "$work/plain"
rm -rf "$work/lib"

echo "== one comment of each size in Ogg Vorbis files"
# Tagged by vorbiscomment, which writes a 63 MiB comment in seconds; 128 MiB of files a size.
mkdir "$work/sweep"
for size in 16 64 256 1024 4096 16384 65536 262144 1048576 2097152 4194304 8388608 16777216 \
            33554432 66060288; do
  name=$(printf '%09d' "$size")
  { printf 'COMMENT='; head -c $((size - 8)) /dev/zero | tr '\0' 'v'; echo; } > "$work/comment.txt"
  cp "$work/base/base.ogg" "$work/sweep/$name-0.ogg"
  vorbiscomment -w -c "$work/comment.txt" "$work/sweep/$name-0.ogg"
  copies=$(( (128 << 20) / size )); copies=$(( copies > 1000 ? 1000 : copies < 3 ? 3 : copies ))
  for ((i = 1; i < copies; i++)); do cp "$work/sweep/$name-0.ogg" "$work/sweep/$name-$i.ogg"; done
done
rm "$work/comment.txt"
echo "| comment bytes | reads | velmora-tags | TagLib | floor | velmora-tags / floor |"
echo "|---|---|---|---|---|---|"
for size in $(ls "$work/sweep" | cut -d- -f1 | sort -un); do
  # At least 100 reads a set, naming the files again where there are fewer, so that the
  # noise of one run (a fresh process faults in a 63 MiB buffer) cannot outweigh them.
  ls "$work"/sweep/"$size"-* > "$work/size.files"
  : > "$work/size"
  while [ "$(wc -l < "$work/size")" -lt 100 ]; do cat "$work/size.files" >> "$work/size"; done
  read -r v t f < <(per_file "$work/size" "$([ $((10#$size)) -gt 1048576 ] && echo no-taglib)")
  awk -v s="$((10#$size))" -v n="$(wc -l < "$work/size")" -v v="$v" -v t="$t" -v f="$f" 'BEGIN {
    printf "| %d | %d | %.1f µs | %s | %.1f µs | %.2f |\n", s, n, v,
      t == 0 ? "not run" : sprintf("%.1f µs", t), f, v / f }'
done

largest=$(ls "$work"/sweep/* | sort | tail -1)
read -r _ peak < <($cputime "$tags" "$largest")
echo "== peak memory of velmora-tags on one file with a $(( 10#$(basename "$largest" | cut -d- -f1) )) byte comment: $peak KiB"
