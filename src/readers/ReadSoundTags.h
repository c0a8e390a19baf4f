#pragma once

#include <string>
#include <string_view>

#include "ReadOutcome.h"
#include "TagList.h"

enum class SoundFormat { Unknown, Ogg, Flac };

// The reader for a lower-cased extension, dot included: ".ogg", ".oga", ".opus" and
// ".spx" are Ogg; ".flac" is FLAC.
SoundFormat soundFormatForExtension(std::string_view lowerExtension);

// Opens path with the reader of its format and reads its comment list into list.
// When the file cannot be opened or has the wrong signature, list is left as it was.
// A failing read raises IoError.
template <class Stream>
ReadOutcome readTagsWith(const std::string& path, TagList& list) {
    Stream stream;
    if (!stream.open(path)) return stream.openOutcome();
    ReadOutcome outcome = stream.readComments(list);
    stream.close();
    return outcome;
}

// Same, choosing the reader by format; Unknown reads nothing and says so.
ReadOutcome readSoundTags(SoundFormat format, const std::string& path, TagList& list);
