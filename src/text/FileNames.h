#pragma once

#include <string>
#include <string_view>

// Paths are split at "/" only; any other byte, "\" and ":" included, belongs to a name.

// The text from the last "." of the file name on, dot included; empty without one.
std::string extensionOf(std::string_view path);
// The part after the last "/".
std::string fileNameOf(std::string_view path);
// Everything up to and including the last "/"; empty when there is none.
std::string directoryOf(std::string_view path);
// Replaces the extension of path's file name with extension, or appends it when the
// name has none.
std::string withExtension(std::string_view path, std::string_view extension);
