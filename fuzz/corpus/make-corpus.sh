#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets that have no fixture to start from: a few
# tiny, well-formed inputs each, from which the fuzzer mutates and which CTest replays.
# The FLAC and Ogg targets take tests/fixtures too. Usage: fuzz/corpus/make-corpus.sh
set -euo pipefail
cd "$(dirname "$0")"

seed() {  # seed TARGET NAME PRINTF-FORMAT: one file, bytes given as printf escapes
  mkdir -p "$1"
  printf "$3" >"$1/$2"
}

# A Vorbis comment list: vendor length and vendor, entry count, then each entry's
# length and bytes; numbers four bytes little-endian.
seed fuzz_comment_block two-entries '\x07\0\0\0Velmora\x02\0\0\0\x0a\0\0\0TITLE=Rain\x05\0\0\0A=b=c'
seed fuzz_comment_block empty-vendor-empty-entry '\0\0\0\0\x01\0\0\0\0\0\0\0'
seed fuzz_comment_block no-entries '\x03\0\0\0abc\0\0\0\0'

# The exact entry list: "VLEL", format 1, count, then each entry's length and bytes.
seed fuzz_entry_list two-entries 'VLEL\x01\0\0\0\x02\0\0\0\x0a\0\0\0TITLE=Rain\0\0\0\0'
seed fuzz_entry_list nul-and-line-break 'VLEL\x01\0\0\0\x01\0\0\0\x07\0\0\0A=\0b\r\nc'
seed fuzz_entry_list no-entries 'VLEL\x01\0\0\0\0\0\0\0'

# A picture block: type, MIME type, description, width, height, colour depth, number of
# colours, data; numbers four bytes big-endian, each text and the data after its length.
seed fuzz_picture_block front-cover '\0\0\0\x03\0\0\0\x0aimage/jpeg\0\0\0\x05Cover\0\0\x02\x58\0\0\x02\x58\0\0\0\x18\0\0\0\0\0\0\0\x04\xff\xd8\xff\xd9'
seed fuzz_picture_block url '\0\0\0\x03\0\0\0\x03-->\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x19https://example.org/c.jpg'
seed fuzz_picture_block empty-parts '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
# The same as a METADATA_BLOCK_PICTURE value, which the target also decodes.
base64 -w0 fuzz_picture_block/front-cover >fuzz_picture_block/front-cover-value

# Entries as the split sees them; the patches of tests/fixtures/expected add real ones.
seed fuzz_entry_split plain 'TITLE=Rain'
seed fuzz_entry_split spaces-and-later-separators ' URL = a=b= '
seed fuzz_entry_split no-separator 'Rain\r\n'
seed fuzz_entry_split only-separator '='

# FLAC files one flipped bit away from the real encoders' tagged ones (tests/fixtures), and
# thus from reading as untagged: written over a copy, BYTE at OFFSET.
fixtures=../../tests/fixtures
flipped() {  # flipped NAME FIXTURE OFFSET BYTE
  mkdir -p fuzz_flac
  cp "$fixtures/$2" "fuzz_flac/$1"
  printf "$4" | dd of="fuzz_flac/$1" bs=1 seek="$3" conv=notrunc status=none
}
flipped comment-block-marked-cuesheet.flac flac-tags.flac 64 '\x85'
flipped streaminfo-marked-last.flac flac-tags.flac 4 '\x80'
flipped seektable-marked-last.flac flac-tags.flac 42 '\x83'
flipped cuesheet-marked-comment-block.flac flac-cuesheet-first.flac 64 '\x04'

# Chains of FLAC blocks for fuzz_flac_blocks: each a header byte (last flag and type), a
# 16-bit big-endian body length and the body; what follows the last block comes after it.
blocks() {  # blocks NAME: the bytes on standard input
  mkdir -p fuzz_flac_blocks
  cat >"fuzz_flac_blocks/$1"
}
streaminfo() { printf '\0\0\x22\x10\0\x10\0'; head -c 30 /dev/zero | tr '\0' '\1'; }
comments() { printf "$1"'\0\x17\x01\0\0\0v\x01\0\0\0\x0a\0\0\0TITLE=Rain'; }  # comments HEADER
audio() { printf '\xff\xf8\x69\x08audio'; }
{ streaminfo; comments '\x84'; audio; } | blocks tagged
{ streaminfo; comments '\x85'; audio; } | blocks comment-block-marked-cuesheet
{ streaminfo; comments '\x8c'; audio; } | blocks comment-block-marked-reserved
{ streaminfo; comments '\x04'; printf '\x81\0\x08'; head -c 8 /dev/zero; audio; } | blocks tagged-then-padding
{ printf '\x80\0\x22\x10\0\x10\0'; head -c 30 /dev/zero | tr '\0' '\1'; comments '\x84'; audio; } |
  blocks streaminfo-marked-last
{ streaminfo; printf '\x81\0\x08'; head -c 8 /dev/zero; audio; } | blocks untagged
# A cue sheet (its fixed part, a track of one index point, the lead-out) and a picture.
{ streaminfo
  printf '\x05\x01\xe0'; head -c 395 /dev/zero; printf '\x02'
  head -c 35 /dev/zero; printf '\x01'; head -c 12 /dev/zero; head -c 36 /dev/zero
  printf '\x06\0\x31\0\0\0\x03\0\0\0\x09image/png\0\0\0\x05cover\0\0\0\x01\0\0\0\x01'
  printf '\0\0\0\x18\0\0\0\0\0\0\0\x03PNG\x81\0\0'; audio; } | blocks cuesheet-picture-untagged

# Sound files for fuzz_cached_reads whose last byte asks for their pages to be taken out of
# memory (top bit set, the low seven bits the first page): a FLAC file whose comments lie
# past a picture on page 1, and an Ogg file from its first page on.
mkdir -p fuzz_cached_reads
{ cat "$fixtures/flac-picture-first.flac"; printf '\x81'; } >fuzz_cached_reads/picture-first-from-page-1.flac
{ cat "$fixtures/vorbis-tags.ogg"; printf '\x80'; } >fuzz_cached_reads/vorbis-tags-from-page-0.ogg

# A patch: each entry ended by CR LF; lone CRs and LFs inside entries, and one cut short.
seed fuzz_patch two-entries 'TITLE=Rain\r\nARTIST=Ana\r\n'
seed fuzz_patch lone-breaks 'L=a\rb\nc\r\n\r\nA=1\r\r\n'
seed fuzz_patch cut-short 'TITLE=Rain\r\nART'

# FLAC picture blocks read beside the comments: a picture ahead of the comments and one
# after them, and a picture block cut off by the end of the file.
mkdir -p fuzz_flac_pictures
{ printf 'fLaC'; streaminfo; printf '\x06\0\x20'; head -c 32 /dev/zero | tr '\0' 'p'
  comments '\x04'; printf '\x86\0\x08picture!'; audio; } >fuzz_flac_pictures/two-pictures.flac
{ printf 'fLaC'; streaminfo; printf '\x86\0\x40'; head -c 20 /dev/zero; } >fuzz_flac_pictures/cut-off.flac
