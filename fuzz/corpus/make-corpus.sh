#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets that have no fixture to start from: a few
# tiny, well-formed inputs each, from which the fuzzer mutates and which CTest replays.
# The FLAC and Ogg targets take tests/fixtures instead. Usage: fuzz/corpus/make-corpus.sh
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

# A patch: each entry ended by CR LF; lone CRs and LFs inside entries, and one cut short.
seed fuzz_patch two-entries 'TITLE=Rain\r\nARTIST=Ana\r\n'
seed fuzz_patch lone-breaks 'L=a\rb\nc\r\n\r\nA=1\r\r\n'
seed fuzz_patch cut-short 'TITLE=Rain\r\nART'
