/*
 * Turns the result of reading a file's tags into a translated sentence for the window. The reason
 * is worded first, from the I/O problem, the structured read problem or the plain detail text,
 * whichever is there in that order; the status then decides what goes in front of it. The reason
 * texts are therefore fragments without a capital or full stop where they describe file contents,
 * so that they can follow "damaged: " or "truncated: ". Nothing is stored here: each function
 * works from its argument alone.
 */
#include "ReadOutcomeText.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#include "FlacBlockHeader.h"

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ReadOutcomeText)
};

// Plain digits without group separators, for the full 64-bit range. As a string the number can
// also share one arg() call with other strings, which fills the places in a single pass.
QString number(std::uint64_t value) { return QString::number(value); }

// The vendor string and the entry count occur once in a block, so their names are enough; an entry
// needs its place too, as in "entry 3 of 12".
QString fieldText(const ReadProblem& problem) {
    switch (problem.field) {
        case ReadProblem::Field::Vendor:
            return Text::tr("vendor string");
        case ReadProblem::Field::Count:
            return Text::tr("entry count");
        case ReadProblem::Field::Entry:
            break;
    }
    return Text::tr("entry %1 of %2").arg(number(problem.entry), number(problem.count));
}

// " at byte N", or " at byte N of the comment block".
QString where(std::uint64_t offset, bool inBlock) {
    // The leading space is part of the text, so the sentences below put their %1 or %2 directly
    // after a word and would show a double space if they had one of their own.
    return inBlock ? Text::tr(" at byte %1 of the comment block").arg(number(offset))
                   : Text::tr(" at byte %1").arg(number(offset));
}
}  // namespace

QString readProblemText(const ReadProblem& problem) {
    using enum ReadProblem::Kind;
    // Two wordings of the same offset: this one counts from the start of the file, the next may
    // count from the start of the comment block. Cases about pages and whole blocks use this one,
    // the two about fields the other.
    const QString at = where(problem.at, false);
    // Only a comment block's parts are placed within the block.
    const QString inBlockAt = where(problem.at, problem.inBlock);
    // The meaning of number, other, count and end depends on the kind, so a case must read only
    // what the reader fills in for it. There is no default, which lets a compiler that checks enum
    // switches point out a kind without a text.
    switch (problem.kind) {
        case None:
            return {};
        case NotOpen:
            return Text::tr("no file is open");
        case SystemError:
            return systemErrorText(problem.error);
        case NameHoldsNul:
            return Text::tr("the name holds a NUL byte");
        case IsDirectory:
            return Text::tr("is a directory");
        case NotRegularFile:
            return Text::tr("not a regular file");
        case NotOgg:
            return Text::tr("not an Ogg file");
        case NotFlac:
            return Text::tr("not a FLAC file");
        case NotSoundFileName:
            return Text::tr("not an Ogg or FLAC file name");
        case EndsBeforeLastBlock:
            return Text::tr("the file ends before the last metadata block%1").arg(at);
        case InvalidBlockType:
            return Text::tr("invalid metadata block type 127%1").arg(at);
        // Gives the place where the bytes ran out (end), not the one where the block starts (at).
        case CommentBlockCutOff:
            return Text::tr("the comment block is cut off by the end of the file%1")
                .arg(where(problem.end, false));
        case LastBlockCutOff:
            return Text::tr("the last metadata block is cut off by the end of the file%1")
                .arg(where(problem.end, false));
        case StreamInfoNotFirst:
            return Text::tr("the block%1 is marked STREAMINFO but is not the first block").arg(at);
        case StreamInfoWrongSize:
            return Text::tr("the block%1 is marked STREAMINFO but is %2 bytes, not 34")
                .arg(at, number(problem.number));
        case SeekTableWrongSize:
            return Text::tr("the block%1 is marked SEEKTABLE but is %2 bytes, not a multiple of 18")
                .arg(at, number(problem.number));
        case CueSheetTooShort:
            return Text::tr(
                       "the block%1 is marked CUESHEET but is %2 bytes, shorter than a cue sheet")
                .arg(at, number(problem.number));
        case CueSheetWithoutTracks:
            return Text::tr("the block%1 is marked CUESHEET but lists no tracks").arg(at);
        case CueSheetTracksWrongSize:
            return Text::tr(
                       "the block%1 is marked CUESHEET but its track count, %2, does not fit its "
                       "%3 bytes")
                .arg(at, number(problem.count), number(problem.number));
        case NotAPicture:
            return Text::tr("the block%1 is marked PICTURE but its %2 bytes are not a picture")
                .arg(at, number(problem.number));
        // A reserved type has no name to show, so its number is given. Types below the first
        // reserved one are looked up by name, and the check has to come first because the lookup
        // takes only a byte.
        case BlockHoldsComments:
            if (problem.other >= FlacBlockHeader::kFirstReserved) {
                return Text::tr("the block%1 is of the reserved type %2 but holds a comment block")
                    .arg(at, number(problem.other));
            }
            return Text::tr("the block%1 is marked %2 but holds a comment block")
                .arg(at,
                     QLatin1String(flacBlockTypeName(static_cast<std::uint8_t>(problem.other))));
        case EmptyCommentsWithMore:
            return Text::tr(
                       "the block%1 is marked VORBIS_COMMENT but has no entries, and %2 bytes "
                       "after its entry count")
                .arg(at, number(problem.number));
        case NoAudioAfterMetadata:
            return Text::tr(
                       "the metadata ends%1 with neither audio nor the end of the file after it")
                .arg(at);
        case FieldPastBlockEnd:
            return Text::tr("%1 runs past the end of the block%2")
                .arg(fieldText(problem), inBlockAt);
        // Start and end are placed separately, each with its own flag for what it counts from:
        // "entry 3 of 12 at byte 40 of the comment block is cut off by the end of the file at byte
        // 4096".
        case FieldCutOff:
            return Text::tr("%1%2 is cut off by the end of the file%3")
                .arg(fieldText(problem), inBlockAt, where(problem.end, problem.endInBlock));
        case FramingBitMissing:
            return Text::tr("the comment header's framing bit is missing");
        case CommentHeaderCutOff:
            return Text::tr("comment header is cut off");
        case NotVorbisCommentHeader:
            return Text::tr("the second packet is not a Vorbis comment header");
        case NotOpusTagsHeader:
            return Text::tr("the second packet is not an OpusTags header");
        case MetadataHeaderCutOff:
            return Text::tr("metadata block header is cut off");
        case MetadataPacketTooShort:
            return Text::tr("metadata packet shorter than a block header");
        case MetadataBlockMismatch:
            return Text::tr("metadata block of %1 bytes in a packet of %2")
                .arg(number(problem.number), number(problem.other));
        case NoCommentBeforeLastBlock:
            return Text::tr("no VORBIS_COMMENT metadata block before the last one");
        case NoCodecStream:
            return Text::tr("no Vorbis, Opus, FLAC or Speex stream");
        // number is the limit, so the stream that broke it is the next one: with a limit of 8 the
        // text says "more than 8 streams" and "stream 9 begins at byte N".
        case TooManyStreamsBegun:
            return Text::tr(
                       "more than %1 streams begin before a Vorbis, Opus, FLAC or Speex stream; "
                       "stream %2 begins%3")
                .arg(number(problem.number), number(problem.number + 1), at);
        case EndsBeforeCommentPacket:
            return Text::tr("the file ends before the comment packet does");
        case PageHeaderCutOff:
            return Text::tr("page header cut off%1").arg(at);
        case NoCapturePattern:
            return Text::tr("no Ogg page capture pattern%1").arg(at);
        case UnknownPageVersion:
            return Text::tr("unknown Ogg page version%1").arg(at);
        case PageCutOff:
            return Text::tr("page cut off%1").arg(at);
        case ChecksumMismatch:
            return Text::tr("page checksum mismatch%1").arg(at);
        case SequenceGap:
            return Text::tr("page sequence gap%1").arg(at);
        case ContinuationWrong:
            return Text::tr("packet continuation flag wrong%1").arg(at);
        // number is taken as MiB already; a byte count here would be shown unconverted.
        case HeaderPacketTooLarge:
            return Text::tr("header packet larger than %1 MiB%2").arg(number(problem.number), at);
        case StreamEndsEarly:
            return Text::tr("the stream ends before its comment packet%1").arg(at);
        case BrokenOggFlacHeader:
            return Text::tr("broken Ogg FLAC mapping header%1").arg(at);
        // Here other is a byte offset in the file, the place of the foreign page, while at is the
        // place of the named stream's first page.
        case PageBeforeFirstPage:
            return Text::tr("a page of another stream%1 comes before the %2 stream's first page%3")
                .arg(where(problem.other, false), QString::fromStdString(problem.codec), at);
    }
    // A kind without a case above ends here, with no text.
    return {};
}

// Worded here for the reasons a user meets; any other in the system's words.
QString systemErrorText(int error) {
    // The cases go through translation, so they follow the window's language. The default text
    // comes from the C library in the encoding of the locale, hence fromLocal8Bit.
    switch (error) {
        case ENOENT:
            return Text::tr("No such file or directory");
        case EACCES:
        case EPERM:
            return Text::tr("Permission denied");
        case ENOTDIR:
            return Text::tr("Not a directory");
        case ELOOP:
            return Text::tr("Too many levels of symbolic links");
        case ENAMETOOLONG:
            return Text::tr("File name too long");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString ioProblemText(const IoProblem& problem) {
    switch (problem.kind) {
        case IoProblem::Kind::FileNotFound:
            return Text::tr("File not found");
        case IoProblem::Kind::InvalidFilename:
            return Text::tr("Invalid filename");
        case IoProblem::Kind::TooManyOpenFiles:
            return Text::tr("Too many open files");
        case IoProblem::Kind::AccessDenied:
            return Text::tr("File access denied");
        case IoProblem::Kind::DiskFull:
            return Text::tr("Disk full");
        case IoProblem::Kind::Other:
            break;
    }
    // Only Other gets here; the number is the one thing left to tell such errors apart.
    return Text::tr("I/O error %1").arg(problem.error);
}

QString readOutcomeText(const ReadOutcome& outcome) {
    // An I/O problem outranks a read problem, and detail is used only when neither is set. It is
    // shown as it stands, untranslated.
    const QString reason = outcome.io ? ioProblemText(*outcome.io)
                           : outcome.problem.kind == ReadProblem::Kind::None
                               ? QString::fromStdString(outcome.detail)
                               : readProblemText(outcome.problem);
    switch (outcome.status) {
        case ReadStatus::Read: {
            // Without a translation loaded, %n only puts in the number and picks no plural form,
            // so 1 has a text of its own instead of "read 1 entries".
            const int entries = static_cast<int>(outcome.entries);
            return entries == 1 ? Text::tr("read 1 entry")
                                : Text::tr("read %n entries", nullptr, entries);
        }
        case ReadStatus::CannotOpen:
            return Text::tr("cannot open: %1").arg(reason);
        // These reasons say enough alone, as "not a FLAC file" or "File not found" do, so no words
        // go in front.
        case ReadStatus::WrongSignature:
        case ReadStatus::IoFailed:
            return reason;
        // The reason may be empty here, and the text must not end in a bare colon.
        case ReadStatus::NoCommentBlock:
            return reason.isEmpty() ? Text::tr("no comment block")
                                    : Text::tr("no comment block: %1").arg(reason);
        case ReadStatus::Damaged:
            return Text::tr("damaged: %1").arg(reason);
        case ReadStatus::Truncated:
            return Text::tr("truncated: %1").arg(reason);
    }
    return reason;
}
