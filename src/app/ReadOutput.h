#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "OrderedReads.h"
#include "Progress.h"
#include "StdoutBuffer.h"

// What velmora-tags makes of each file's read, in the order the files were named: its
// patch on standard output, its patch file, or its JSON record; a reason on standard
// error for each file not read whole or not written.
class ReadOutput {
public:
    enum class Kind { Patches, PatchFiles, Json };

    // patchDir is used for PatchFiles only.
    ReadOutput(Kind kind, std::string patchDir, Progress& progress)
        : kind_(kind), patchDir_(std::move(patchDir)), progress_(progress) {}

    // headers: whether a patch follows a "==> FILE <==" line.
    void take(const FileRead& read, bool headers);
    // Sends out what is held for standard output, as before waiting for more names.
    void flush() { out_.flush(); }
    // Writes out what is held; 0 when every file was read whole and everything reached
    // its place, 1 otherwise.
    int finish();
    // "velmora-tags: FILE: reason" on standard error, after what standard output holds.
    void report(const std::string& file, const std::string& reason);

private:
    void writePatchFile(const FileRead& read);

    Kind kind_;
    std::string patchDir_;
    Progress& progress_;
    StdoutBuffer out_;
    bool failed_ = false;
    // The patch names written so far, with the file each was written for: two inputs of
    // the same name must not overwrite each other's patch.
    std::map<std::string, std::string> written_;
};
