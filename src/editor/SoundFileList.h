#pragma once

#include <string>
#include <vector>

// The names of the sound files in dir ("" for the current directory): regular files,
// or links to them, whose extension loading takes (soundFormatOf, in any case), in the
// order a file manager shows them: case-insensitive, with runs of digits compared as
// numbers. Names are the directory's bytes, unconverted; a
// directory that cannot be read gives no names.
std::vector<std::string> listSoundFiles(const std::string& dir);
