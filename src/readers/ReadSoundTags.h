#pragma once

#include <string>
#include <string_view>

#include "CommentEntries.h"
#include "IoError.h"
#include "ReadOutcome.h"
#include "SoundFileNames.h"
#include "TagList.h"

// Opens path with the reader of its format and reads its comment list into entries.
// When the file cannot be opened or has the wrong signature, entries is left as it was.
// A read or close that fails is an IoFailed outcome with the system's text for it: the
// readers' callers take every failure as an outcome, never as an exception.
template <class Stream>
ReadOutcome readCommentsWith(const std::string& path, CommentEntries& entries) {
    try {
        Stream stream;
        if (!stream.open(path)) return stream.openOutcome();
        ReadOutcome outcome = stream.readComments(entries);
        stream.close();
        return outcome;
    } catch (const IoError& error) {
        return {ReadStatus::IoFailed, 0, std::string(error.what())};
    }
}

// Whether a read got past opening the file, and so replaced the entries.
inline bool openedFile(const ReadOutcome& outcome) {
    return outcome.status != ReadStatus::CannotOpen && outcome.status != ReadStatus::WrongSignature;
}

// Same, with a string for each entry in list.
template <class Stream>
ReadOutcome readTagsWith(const std::string& path, TagList& list) {
    CommentEntries entries;
    const ReadOutcome outcome = readCommentsWith<Stream>(path, entries);
    if (openedFile(outcome)) list = entries.toTagList();
    return outcome;
}

// The same two, choosing the reader by format; Unknown reads nothing and says so.
ReadOutcome readSoundComments(SoundFormat format, const std::string& path, CommentEntries& entries);
ReadOutcome readSoundTags(SoundFormat format, const std::string& path, TagList& list);
