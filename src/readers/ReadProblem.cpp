/*
 * Turns a failed read's kind and numbers into one English sentence without a full stop, which
 * ReadOutcome::describe() can set behind a prefix such as "damaged: ". One switch on kind picks
 * the wording, and small helpers build the phrases that several kinds share. What a field means
 * depends on the kind: number is a block's length for one, a limit or a count of trailing bytes
 * for another. A number left unset prints as 0.
 */
#include "ReadProblem.h"

#include <cstring>

#include "FlacBlockHeader.h"
#include "ReadOutcome.h"

namespace {
// "the block at byte N is marked TYPE but ...", for a FLAC block unlike its type.
std::string markedBut(const ReadProblem& problem, const char* type, const std::string& but) {
    // atByte() brings its own leading space, so none is written before it. A SEEKTABLE block of 20
    // bytes at offset 42 gives "the block at byte 42 is marked SEEKTABLE but is 20 bytes, not a
    // multiple of 18".
    return "the block" + atByte(problem.at) + " is marked " + type + " but " + but;
}

std::string bytesText(std::uint64_t count) { return std::to_string(count) + " bytes"; }

// Names the field that FieldPastBlockEnd and FieldCutOff are about. Entry 3 with count 12 reads
// "entry 3 of 12"; both numbers are ignored for the vendor string and the entry count.
std::string fieldText(const ReadProblem& problem) {
    switch (problem.field) {
        case ReadProblem::Field::Vendor:
            return "vendor string";
        case ReadProblem::Field::Count:
            return "entry count";
        case ReadProblem::Field::Entry:
            break;
    }
    return "entry " + std::to_string(problem.entry) + " of " + std::to_string(problem.count);
}
}  // namespace

std::string ReadProblem::text() const {
    using enum Kind;
    // Used by the two field messages only: with inBlock set, 96 reads "at byte 96 of the comment
    // block", so that it is not taken for an offset in the file.
    const std::string unit = inBlock ? " of the comment block" : "";
    switch (kind) {
        case None:
            return {};
        case NotOpen:
            return "no file is open";
        case SystemError: {
            // strerror_r, as readers may run on several threads at once.
            char buffer[256];
            // The text is taken from the returned pointer, not from buffer: GNU strerror_r may
            // return a fixed string and leave buffer untouched. The std::string copies it before
            // buffer goes out of scope.
            return ::strerror_r(error, buffer, sizeof buffer);
        }
        case NameHoldsNul:
            return "the name holds a NUL byte";
        case IsDirectory:
            return "is a directory";
        case NotRegularFile:
            return "not a regular file";
        case NotOgg:
            return "not an Ogg file";
        case NotFlac:
            return "not a FLAC file";
        case NotSoundFileName:
            return "not an Ogg or FLAC file name";
        case EndsBeforeLastBlock:
            return "the file ends before the last metadata block" + atByte(at);
        case InvalidBlockType:
            return "invalid metadata block type 127" + atByte(at);
        case CommentBlockCutOff:
            return "the comment block is cut off by the end of the file" + atByte(end);
        case LastBlockCutOff:
            return "the last metadata block is cut off by the end of the file" + atByte(end);
        case StreamInfoNotFirst:
            return markedBut(*this, "STREAMINFO", "is not the first block");
        case StreamInfoWrongSize:
            return markedBut(*this, "STREAMINFO", "is " + bytesText(number) + ", not 34");
        case SeekTableWrongSize:
            return markedBut(*this, "SEEKTABLE",
                             "is " + bytesText(number) + ", not a multiple of 18");
        case CueSheetTooShort:
            return markedBut(*this, "CUESHEET",
                             "is " + bytesText(number) + ", shorter than a cue sheet");
        case CueSheetWithoutTracks:
            return markedBut(*this, "CUESHEET", "lists no tracks");
        case CueSheetTracksWrongSize:
            return markedBut(*this, "CUESHEET",
                             "its track count, " + std::to_string(count) + ", does not fit its " +
                                 bytesText(number));
        case NotAPicture:
            return markedBut(*this, "PICTURE", "its " + bytesText(number) + " are not a picture");
        case BlockHoldsComments:
            // A reserved type is given by its number, a lower one by its name.
            if (other >= FlacBlockHeader::kFirstReserved) {
                return "the block" + atByte(at) + " is of the reserved type " +
                       std::to_string(other) + " but holds a comment block";
            }
            return markedBut(*this, flacBlockTypeName(static_cast<std::uint8_t>(other)),
                             "holds a comment block");
        case EmptyCommentsWithMore:
            // Here number is what follows the entry count, not the length of the block.
            return markedBut(*this, "VORBIS_COMMENT",
                             "has no entries, and " + bytesText(number) + " after its entry count");
        case NoAudioAfterMetadata:
            return "the metadata ends" + atByte(at) +
                   " with neither audio nor the end of the file after it";
        case FieldPastBlockEnd:
            return fieldText(*this) + " runs past the end of the block" + atByte(at) + unit;
        case FieldCutOff:
            // Each offset carries its own unit: with inBlock set and endInBlock clear, at 96 and
            // end 8192 read "at byte 96 of the comment block is cut off by the end of the file at
            // byte 8192".
            return fieldText(*this) + atByte(at) + unit + " is cut off by the end of the file" +
                   atByte(end) + (endInBlock ? unit : "");
        case FramingBitMissing:
            return "the comment header's framing bit is missing";
        case CommentHeaderCutOff:
            return "comment header is cut off";
        case NotVorbisCommentHeader:
            return "the second packet is not a Vorbis comment header";
        case NotOpusTagsHeader:
            return "the second packet is not an OpusTags header";
        case MetadataHeaderCutOff:
            return "metadata block header is cut off";
        case MetadataPacketTooShort:
            return "metadata packet shorter than a block header";
        case MetadataBlockMismatch:
            return "metadata block of " + std::to_string(number) + " bytes in a packet of " +
                   std::to_string(other);
        case NoCommentBeforeLastBlock:
            return "no VORBIS_COMMENT metadata block before the last one";
        case NoCodecStream:
            return "no Vorbis, Opus, FLAC or Speex stream";
        case TooManyStreamsBegun:
            // number is the limit, so the stream named is the first one beyond it: with a limit of
            // 16, stream 17.
            return "more than " + std::to_string(number) +
                   " streams begin before a Vorbis, Opus, FLAC or Speex stream; stream " +
                   std::to_string(number + 1) + " begins" + atByte(at);
        case EndsBeforeCommentPacket:
            return "the file ends before the comment packet does";
        case PageHeaderCutOff:
            return "page header cut off" + atByte(at);
        case NoCapturePattern:
            return "no Ogg page capture pattern" + atByte(at);
        case UnknownPageVersion:
            return "unknown Ogg page version" + atByte(at);
        case PageCutOff:
            return "page cut off" + atByte(at);
        case ChecksumMismatch:
            return "page checksum mismatch" + atByte(at);
        case SequenceGap:
            return "page sequence gap" + atByte(at);
        case ContinuationWrong:
            return "packet continuation flag wrong" + atByte(at);
        case HeaderPacketTooLarge:
            // number is already in MiB and is printed unconverted, so a byte count must be divided
            // before it is stored.
            return "header packet larger than " + std::to_string(number) + " MiB" + atByte(at);
        case StreamEndsEarly:
            return "the stream ends before its comment packet" + atByte(at);
        case BrokenOggFlacHeader:
            return "broken Ogg FLAC mapping header" + atByte(at);
        case PageBeforeFirstPage:
            // The stray page's offset is in other and comes first; at is the codec stream's own
            // first page.
            return "a page of another stream" + atByte(other) + " comes before the " + codec +
                   " stream's first page" + atByte(at);
    }
    // Reached only by a value outside Kind, as each kind returns above.
    return {};
}
