#!/usr/bin/env bash
# Processor time per file of velmora-tags, TagLib and the exact floor (open, pread exactly
# the comment bytes into one reused buffer, close) on a generated library of 2,000 files,
# warm; the wall time of velmora-tags and of the floor read by as many threads on the same
# library, cold, and for each -j; processor time on Ogg Vorbis files with one comment of
# 16 B to 63 MiB; peak memory on the largest, on the library and on comment lists of
# millions of empty entries, printed, as JSON and written as patch files.
# Usage: bench/library.sh [BUILD_DIR]      ROUNDS=N sets the interleaved rounds (default 9)
#        PARTS="warm cold jobs sweep memory" runs only those parts (default all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
rounds=${ROUNDS:-9}
parts=${PARTS:-warm cold jobs sweep memory}

scripts/install-deps.sh build libbenchmark-dev flac vorbis-tools opus-tools python3-mutagen \
  libtag1-dev
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON -DVELMORA_GUI=OFF >/dev/null
cmake --build "$build" --target velmora-tags floor cpu-time taglib_tags >/dev/null
tags=$build/src/app/velmora-tags
taglib=$build/bench/taglib_tags
floor=$build/bench/floor
cputime=$build/bench/cpu-time
python=/usr/bin/python3  # Debian's, which has mutagen
# The files velmora-tags reads at once when not told (its --help gives it).
jobs=$("$tags" --help | sed -n 's/.*(default \([0-9]*\)).*/\1/p')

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
# Prints: velmora-tags, velmora-tags -j 1, TagLib, floor, in microseconds. With a second
# argument "no-taglib", TagLib is left out (its time grows with the square of an Ogg
# comment's size) and 0 given.
per_file() {
  local list=$1 n compare=$taglib
  [ "${2:-}" = no-taglib ] && compare=true
  n=$(wc -l < "$list")
  $python bench/make_library.py ranges $(cat "$list") > "$list.ranges"
  head -1 "$list" > "$list.one"
  head -1 "$list.ranges" > "$list.one.ranges"
  local -a all one
  mapfile -t all < <(medians "$tags $(tr '\n' ' ' < "$list")" "$tags -j 1 $(tr '\n' ' ' < "$list")" \
                             "$compare $(tr '\n' ' ' < "$list")" "$floor $list.ranges")
  mapfile -t one < <(medians "$tags $(cat "$list.one")" "$tags -j 1 $(cat "$list.one")" \
                             "$compare $(cat "$list.one")" "$floor $list.one.ranges")
  awk -v n="$n" -v a="${all[*]}" -v o="${one[*]}" -v skip="${2:-}" 'BEGIN {
    split(a, A, " "); split(o, O, " ")
    for (i = 1; i <= 4; i++) printf "%.1f ", i == 3 && skip != "" ? 0 : (A[i] - O[i]) / (n - 1)
    print "" }'
}

row() {  # name, list file
  read -r v s t f < <(per_file "$2")
  awk -v name="$1" -v n="$(wc -l < "$2")" -v v="$v" -v s="$s" -v t="$t" -v f="$f" 'BEGIN {
    printf "| %s (%d files) | %.0f µs | %.0f µs | %.0f µs | %.0f µs | %.2f | %.2f | %.2f |\n",
      name, n, v, s, t, f, v / f, v / s, t / f }'
}

# Cold runs start with empty caches: the kernel's, where this may write to drop_caches;
# otherwise the pages of the files about to be read are evicted, and folders and inodes
# stay cached.
if (sync && echo 3 > /proc/sys/vm/drop_caches) 2>/dev/null; then
  cold_start() { sync; echo 3 > /proc/sys/vm/drop_caches; }
  cold_how="the kernel's caches dropped (drop_caches) before each run"
else
  cold_start() { $python bench/make_library.py evict "$@"; }
  cold_how="drop_caches refused here: the files' pages evicted (posix_fadvise) before each run, folders and inodes left cached"
fi

# Median wall time and processor time, in milliseconds, of each command given, each run
# from empty caches, in turn round after round. The files to evict are in $work/cold.
cold_medians() {
  local -a commands=("$@")
  local r i
  for i in "${!commands[@]}"; do : > "$work/walls.$i"; : > "$work/cpus.$i"; done
  for ((r = 0; r < rounds; r++)); do
    for i in "${!commands[@]}"; do
      cold_start $(cat "$work/cold")
      # shellcheck disable=SC2086
      read -r micros _ wall < <($cputime ${commands[$i]})
      echo "$wall" >> "$work/walls.$i"
      echo "$micros" >> "$work/cpus.$i"
    done
  done
  for i in "${!commands[@]}"; do
    for kind in walls cpus; do
      sort -n "$work/$kind.$i" | awk '{ v[NR] = $1 } END { printf "%.1f ", v[int((NR + 1) / 2)] / 1000 }'
    done
    echo
  done
}

$python bench/make_library.py library "$work/base" "$work/lib" 2000
ls "$work"/lib/* > "$work/all"
grep -E -- '-(ogg|opus)-picture\.' "$work/all" > "$work/cover"
grep -v -- '-picture\.' "$work/all" > "$work/plain"
cp "$work/all" "$work/cold"
$python bench/make_library.py ranges $(cat "$work/all") > "$work/all.ranges"

if [[ " $parts " == *" warm "* ]]; then
  echo "== library of 2,000 files, warm: processor time per file, median of $rounds interleaved rounds"
  echo "| files | velmora-tags (-j $jobs) | velmora-tags -j 1 | TagLib | floor | velmora-tags / floor | -j $jobs / -j 1 | TagLib / floor |"
  echo "|---|---|---|---|---|---|---|---|"
  row "whole library" "$work/all"
  row "Ogg files with a cover" "$work/cover"
  row "files without pictures" "$work/plain"
fi

if [[ " $parts " == *" cold "* ]]; then
  echo "== library of 2,000 files, cold: wall time, median of $rounds interleaved rounds; $cold_how"
  mapfile -t cold < <(cold_medians "$tags $(tr '\n' ' ' < "$work/all")" \
                                   "$tags -j 1 $(tr '\n' ' ' < "$work/all")" \
                                   "$floor $work/all.ranges $jobs" "$floor $work/all.ranges 1")
  echo "| program | wall | processor time |"
  echo "|---|---|---|"
  names=("velmora-tags (-j $jobs)" "velmora-tags -j 1" "floor, $jobs threads" "floor, 1 thread")
  for i in 0 1 2 3; do
    read -r wall cpu <<< "${cold[$i]}"
    echo "| ${names[$i]} | $wall ms | $cpu ms |"
  done
  awk -v a="${cold[0]}" -v b="${cold[1]}" -v c="${cold[2]}" 'BEGIN {
    split(a, A, " "); split(b, B, " "); split(c, C, " ")
    printf "velmora-tags / floor with %s threads: %.2f (goal: at most 1.25); -j 1 / -j %s: %.2f\n",
      "'"$jobs"'", A[1] / C[1], "'"$jobs"'", B[1] / A[1] }'
fi

if [[ " $parts " == *" jobs "* ]]; then
  echo "== library of 2,000 files, cold, for each -j: wall time, median of $rounds interleaved rounds; $cold_how"
  echo "| -j | velmora-tags | floor, as many threads | velmora-tags / floor |"
  echo "|---|---|---|---|"
  for j in 1 2 4 8 16 32 64; do
    mapfile -t cold < <(cold_medians "$tags -j $j $(tr '\n' ' ' < "$work/all")" \
                                     "$floor $work/all.ranges $j")
    awk -v j="$j" -v a="${cold[0]}" -v c="${cold[1]}" 'BEGIN {
      split(a, A, " "); split(c, C, " ")
      printf "| %d | %.1f ms | %.1f ms | %.2f |\n", j, A[1], C[1], A[1] / C[1] }'
  done
fi

if [[ " $parts " == *" memory "* ]]; then
  echo "== peak resident memory of velmora-tags"
  echo "| files | -j $jobs | -j 1 |"
  echo "|---|---|---|"
  peak() { read -r _ kib _ < <($cputime "$@"); echo "$kib"; }
  "$tags" $(cat "$work/all") > /dev/null  # into the page cache
  echo "| library, warm | $(peak "$tags" $(cat "$work/all")) KiB | $(peak "$tags" -j 1 $(cat "$work/all")) KiB |"
  cold_start $(cat "$work/all")
  a=$(peak "$tags" $(cat "$work/all"))
  cold_start $(cat "$work/all")
  echo "| library, cold | $a KiB | $(peak "$tags" -j 1 $(cat "$work/all")) KiB |"
  $python bench/make_library.py empty-flac "$work/base" "$work/empty.flac"
  $python bench/make_library.py empty-ogg "$work/base" $((60 << 20)) "$work/empty.ogg"
  for file in empty.flac empty.ogg; do
    bytes=$($python bench/make_library.py ranges "$work/$file" | cut -d' ' -f3)
    echo "| $file, a comment of $bytes bytes, empty entries | $(peak "$tags" "$work/$file") KiB | $(peak "$tags" -j 1 "$work/$file") KiB |"
    echo "| the same, --json | $(peak "$tags" --json "$work/$file") KiB | $(peak "$tags" -j 1 --json "$work/$file") KiB |"
    echo "| the same, --patch-dir | $(peak "$tags" --patch-dir "$work" "$work/$file") KiB | $(peak "$tags" -j 1 --patch-dir "$work" "$work/$file") KiB |"
  done
  rm "$work/empty.flac" "$work/empty.ogg" "$work/empty.tag.txt"
fi
rm -rf "$work/lib"

[[ " $parts " == *" sweep "* ]] || exit 0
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
  read -r v _ t f < <(per_file "$work/size" "$([ $((10#$size)) -gt 1048576 ] && echo no-taglib)")
  awk -v s="$((10#$size))" -v n="$(wc -l < "$work/size")" -v v="$v" -v t="$t" -v f="$f" 'BEGIN {
    printf "| %d | %d | %.1f µs | %s | %.1f µs | %.2f |\n", s, n, v,
      t == 0 ? "not run" : sprintf("%.1f µs", t), f, v / f }'
done

largest=$(ls "$work"/sweep/* | sort | tail -1)
read -r _ peak _ < <($cputime "$tags" "$largest")
echo "== peak memory of velmora-tags on one file with a $(( 10#$(basename "$largest" | cut -d- -f1) )) byte comment: $peak KiB"
