#pragma once

#include <string>
#include <string_view>

#include "CommentEntries.h"
#include "ReadOutcome.h"
#include "SoundFileNames.h"
#include "TagList.h"

// Opens path with the reader of its format and reads its comment list into entries.
// When the file cannot be opened or has the wrong signature, entries is left as it was.
// A read, look or close the system refuses is an IoFailed outcome with the system's
// reason, and no entries: the readers' callers take every failure as an outcome.
template <class Stream>
ReadOutcome readCommentsWith(const std::string& path, CommentEntries& entries) {
    Stream stream;
    if (!stream.open(path)) return stream.openOutcome();
    ReadOutcome outcome = stream.readComments(entries);
    stream.close();
    if (!stream.ioFailure()) return outcome;
    entries.clear();
    return ReadOutcome(*stream.ioFailure());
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
