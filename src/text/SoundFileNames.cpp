/*
 * Names a sound file's format from its path's extension alone, never opening the file, by trying
 * the entries of kSoundExtensions until one matches.
 */
#include "SoundFileNames.h"

#include <algorithm>
#include <string>

#include "FileNames.h"

namespace {
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lower) {
    auto lowered = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Only text is lowered, so lower must be lower-case already.
    return std::ranges::equal(text, lower, {}, lowered);
}
}  // namespace

SoundFormat soundFormatOf(std::string_view path) {
    const std::string extension = extensionOf(path);
    for (const auto& [known, format] : kSoundExtensions) {
        if (equalsIgnoringAsciiCase(extension, known)) return format;
    }
    return SoundFormat::Unknown;
}
