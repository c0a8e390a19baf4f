#pragma once

#include <array>
#include <string_view>

enum class SoundFormat { Unknown, Ogg, Flac };

struct SoundExtension {
    std::string_view extension;  // lower-case, dot included
    SoundFormat format;
};

// The sound files read, by extension: the one list the readers, the patch target's check
// and the file dialogs all go by.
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
