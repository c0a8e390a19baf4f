/*
 * Builds a patch's file name, preferring the sound id to the sound file's name.
 */
#include "PatchName.h"

#include "FileNames.h"

namespace {
constexpr std::string_view kPatchExtension = ".tag.txt";
}

std::string proposedPatchName(std::string_view soundPath, std::string_view soundId) {
    if (!soundId.empty()) {
        std::string name(soundId);
        for (char& c : name) {
            // The id "a/b" gives "a_b.tag.txt"; other characters stay as they are.
            if (c == '/' || c == '\0') c = '_';
        }
        return name + std::string(kPatchExtension);
    }
    if (!soundPath.empty()) return withExtension(fileNameOf(soundPath), kPatchExtension);
    return {};
}
