#pragma once

#include <cstdint>

#include "FlacBlockHeader.h"
#include "ReadProblem.h"
#include "SoundFile.h"

// Whether a FLAC metadata block is what its type says, for a file in which no comment
// block was found. One flipped bit turns a comment block into another type, or ends the
// chain of blocks before it; such a file must not pass for one without tags. So a block
// passes only as its type allows: STREAMINFO first and 34 bytes; CUESHEET its fixed part
// and its tracks filling it; PICTURE a picture's fields filling it; SEEKTABLE whole seek
// points; and that, PADDING, APPLICATION or a reserved type of any size, but not holding
// what reads as a comment block with a vendor string or an entry. Only the block's own
// bytes are looked at, and no more of them than that needs.
//
// Returns the problem, or one of kind None. A block the file ends inside is passed: the
// walk finds the file cut short. The type is neither VORBIS_COMMENT nor 127.
ReadProblem checkFlacBlock(SoundFile& file, std::uint64_t offset, const FlacBlockHeader& header,
                           bool first);

// Whether the two bytes at offset, just past the last metadata block, are where a file
// without tags goes on: its end, or an audio frame's sync code (0xFFF8, 0xFFF9), of which
// the end of a cut file may hold only the first byte.
bool audioOrEndAt(SoundFile& file, std::uint64_t offset);
