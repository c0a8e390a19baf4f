#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ReadOutcome.h"
#include "TagList.h"

enum class SoundFormat { Unknown, Ogg, Flac };

struct SoundExtension {
    std::string_view extension;  // lower-case, dot included
    SoundFormat format;
};

// The sound files read, by extension.
inline constexpr std::array<SoundExtension, 5> kSoundExtensions{{
    {".ogg", SoundFormat::Ogg},
    {".flac", SoundFormat::Flac},
    {".oga", SoundFormat::Ogg},
    {".opus", SoundFormat::Ogg},
    {".spx", SoundFormat::Ogg},
}};

// The format path's extension names, in any case (".OGG", ".Flac"): the extension is
// the text from the last "." after the last "/". Unknown for any other.
SoundFormat soundFormatOf(std::string_view path);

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
