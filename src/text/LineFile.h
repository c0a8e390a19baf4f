#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Writes lines to fileName, each followed by CR LF and nothing else (no lines, an empty
// file). The bytes go to a temporary file in the same folder, which replaces fileName
// only once every byte is written, synced and closed; on any failure the temporary file
// is removed, an existing file is left untouched, and error names the file and the
// reason. An existing file the user may not write is refused ("File access denied"),
// whatever the folder allows. A writable file in a folder where no temporary file can
// be made is rewritten in place: a failure there is reported, but may leave it cut.
// A sound file (see PatchTarget) is never written, through a link or not.
bool saveLinesToFile(const std::string& fileName, std::span<const std::string_view> lines,
                     std::string& error);
bool saveLinesToFile(const std::string& fileName, const std::vector<std::string>& lines,
                     std::string& error);

// The bytes saveLinesToFile writes.
std::string joinLines(std::span<const std::string_view> lines);

// From now on, signal removes the temporary file saveLinesToFile holds at that moment,
// if any, and then ends the program as it would have without this. A signal ignored
// when the program started stays ignored.
void removeTemporaryFileOn(int signal);
