/*
 * Picks the reader for a file's format at run time and runs the shared open, read and close
 * template with it, into entries or a list of strings.
 */
#include "ReadSoundTags.h"

#include "FlacReader.h"
#include "OggReader.h"

ReadOutcome readSoundComments(SoundFormat format, const std::string& path,
                              CommentEntries& entries) {
    switch (format) {
        case SoundFormat::Ogg:
            return readCommentsWith<OggReader>(path, entries);
        case SoundFormat::Flac:
            return readCommentsWith<FlacReader>(path, entries);
        case SoundFormat::Unknown:
            break;
    }
    return {ReadStatus::WrongSignature, 0, ReadProblem::Kind::NotSoundFileName};
}

ReadOutcome readSoundTags(SoundFormat format, const std::string& path, TagList& list) {
    CommentEntries entries;
    const ReadOutcome outcome = readSoundComments(format, path, entries);
    // Damaged and Truncated replace list too, and IoFailed leaves it empty.
    if (openedFile(outcome)) list = entries.toTagList();
    return outcome;
}
