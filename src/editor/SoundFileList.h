#pragma once

#include <string>
#include <vector>

// The names of the sound files in dir ("" for the current directory): entries of any
// kind whose extension is exactly ".ogg", ".flac", ".oga", ".opus" or ".spx" (case
// matters here), in the order a file manager shows them: case-insensitive, with runs
// of digits compared as numbers. Names are the directory's bytes, unconverted; a
// directory that cannot be read gives no names.
std::vector<std::string> listSoundFiles(const std::string& dir);
