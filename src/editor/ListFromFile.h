#pragma once

#include <QString>
#include <string>

#include "TagList.h"

// A list read whole from a file, to be compared with the list shown or to take its place:
// a sound file's comments or a patch's entries, byte for byte.
struct ListFromFile {
    TagList entries;
    // Why the list was not read whole, in the window's language; empty when it was, and
    // then only are there entries.
    QString problem;

    bool readWhole() const { return problem.isEmpty(); }
};

// A patch, read as the writer writes it (see PatchFile), whatever its name.
ListFromFile readPatchList(const std::string& path);
// A patch when path names one (NAME.tag.txt), otherwise a sound file, read by the reader
// of its format.
ListFromFile readListFrom(const std::string& path);
