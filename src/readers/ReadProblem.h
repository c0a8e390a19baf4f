#pragma once

#include <cstdint>
#include <string>

// Why a read did not give the whole list, and where: what was found and the numbers its
// sentence names. text() words it in English, for the command-line tool and the logs; a
// window words it in its own language from the same fields.
struct ReadProblem {
    enum class Kind {
        None,
        NotOpen,  // the reader was asked before a file was opened
        // The file could not be opened or is not a sound file of its kind.
        SystemError,  // error: the system's errno
        NameHoldsNul,
        IsDirectory,
        NotRegularFile,
        NotOgg,
        NotFlac,
        NotSoundFileName,
        // FLAC metadata.
        EndsBeforeLastBlock,  // at: the block header that is not there
        InvalidBlockType,     // at: the block header
        CommentBlockCutOff,   // end: the end of the file
        LastBlockCutOff,      // end: the end of the file
        // A FLAC file without a comment block is untagged only when every block is what its
        // type says and audio or the end of the file follows them; at: the block header,
        // number: the block's length.
        StreamInfoNotFirst,
        StreamInfoWrongSize,
        SeekTableWrongSize,
        CueSheetTooShort,
        CueSheetWithoutTracks,
        CueSheetTracksWrongSize,  // count: its track count
        NotAPicture,
        BlockHoldsComments,    // other: the block's type
        NoAudioAfterMetadata,  // at: where the last block ends
        // A block marked VORBIS_COMMENT with no entries and bytes after them: what a cue
        // sheet with its type flipped reads as. at: the block header, number: those bytes.
        EmptyCommentsWithMore,
        // A comment block (field, entry and count say what).
        FieldPastBlockEnd,  // at
        FieldCutOff,        // at, end
        FramingBitMissing,
        CommentHeaderCutOff,
        NotVorbisCommentHeader,
        NotOpusTagsHeader,
        MetadataHeaderCutOff,
        MetadataPacketTooShort,
        MetadataBlockMismatch,  // number: the block's length, other: the packet's
        NoCommentBeforeLastBlock,
        // Ogg pages and packets.
        NoCodecStream,
        TooManyStreamsBegun,  // number: the most followed, at: the first page of one more
        EndsBeforeCommentPacket,
        PageHeaderCutOff,      // at
        NoCapturePattern,      // at
        UnknownPageVersion,    // at
        PageCutOff,            // at
        ChecksumMismatch,      // at
        SequenceGap,           // at
        ContinuationWrong,     // at
        HeaderPacketTooLarge,  // number: the cap in MiB, at
        StreamEndsEarly,       // at: its last page
        BrokenOggFlacHeader,   // at
        PageBeforeFirstPage,   // other: the page out of place, at: the codec's first page,
                               // codec: the codec's name
    };
    // The part of a comment block a FieldPastBlockEnd or FieldCutOff is about.
    enum class Field { Vendor, Count, Entry };

    Kind kind = Kind::None;
    std::uint64_t at = 0;
    std::uint64_t end = 0;
    std::uint64_t number = 0;
    std::uint64_t other = 0;
    int error = 0;
    Field field = Field::Vendor;
    std::uint64_t entry = 0;  // counted from 1
    std::uint64_t count = 0;
    // The offsets count from the start of the comment block, not of the file (an Ogg
    // packet's block, whose bytes are spread over pages).
    bool inBlock = false;
    // The same for end, which is otherwise where the file ends.
    bool endInBlock = false;
    std::string codec = {};

    // The sentence, in English: "page cut off at byte 4096".
    std::string text() const;
};
