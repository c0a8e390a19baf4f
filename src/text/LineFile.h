#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "WriteProblem.h"

// Writes lines to fileName, each followed by CR LF and nothing else (no lines, an empty
// file). The bytes go to a temporary file in the same folder, which replaces fileName
// only once every byte is written, synced and closed; the folder is synced after the
// rename. On any failure the temporary file is removed, an existing file is left
// untouched (but for a failed sync of the folder, which comes after the rename), and
// problem names the file and the reason. An existing file the user may not write is
// refused ("File access denied"), whatever the folder allows. A writable file in a folder
// where no temporary file can be made is rewritten in place: a failure there is
// reported, but may leave it cut. A sound file (see PatchTarget) is never written,
// through a link or not. A signal set up with removeTemporaryFileOn (TemporaryFile.h)
// removes the temporary file.
bool saveLinesToFile(const std::string& fileName, std::span<const std::string_view> lines,
                     WriteProblem& problem);

// Lines handed over one at a time: it calls line for each, in order. So a list of any
// length is written without a string for each line or one for all of them; the bytes go
// out through a buffer of a few pages.
using LineSource = std::function<void(const std::function<void(std::string_view)>& line)>;
bool saveLinesToFile(const std::string& fileName, const LineSource& lines, WriteProblem& problem);
bool saveLinesToFile(const std::string& fileName, const std::vector<std::string>& lines,
                     WriteProblem& problem);

// Writes bytes to fileName by the same rules, for a file that is not lines (a picture).
bool saveBytesToFile(const std::string& fileName, std::string_view bytes, WriteProblem& problem);

// The bytes saveLinesToFile writes.
std::string joinLines(std::span<const std::string_view> lines);
