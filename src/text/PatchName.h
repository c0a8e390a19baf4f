#pragma once

#include <string>
#include <string_view>

// The file name proposed for a patch: the sound id followed by ".tag.txt" when there
// is one, else the sound file's name with its extension changed to ".tag.txt", else
// empty. It never has a directory part: a "/" or NUL in the sound id becomes "_".
std::string proposedPatchName(std::string_view soundPath, std::string_view soundId);
