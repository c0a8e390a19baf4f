#include "ReadSoundTags.h"

#include <algorithm>

#include "FlacReader.h"
#include "OggReader.h"

namespace {
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lower) {
    auto lowered = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::ranges::equal(text, lower, {}, lowered);
}
}  // namespace

SoundFormat soundFormatOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return SoundFormat::Unknown;
    const std::string_view extension = path.substr(dot);
    for (const auto& [known, format] : kSoundExtensions) {
        if (equalsIgnoringAsciiCase(extension, known)) return format;
    }
    return SoundFormat::Unknown;
}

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
    if (openedFile(outcome)) list = entries.toTagList();
    return outcome;
}
