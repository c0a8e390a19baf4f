#pragma once

#include <cstdint>
#include <string>

#include "ReadOutcome.h"
#include "SoundFile.h"
#include "TagList.h"

// Reads the comment list of a FLAC file: walks the metadata block headers after
// "fLaC" (and after any ID3v2 tags in front of it) to the first VORBIS_COMMENT block,
// seeking past every other block without reading it.
class TFlacStream {
public:
    // True when path could be opened and "fLaC" starts it (after ID3v2 tags);
    // otherwise OpenOutcome() says why.
    bool OpenFile(const std::string& path);
    void CloseFile();
    // Replaces list with the entries found (none when there is no comment block).
    // A failing read raises EInOutError.
    ReadOutcome GetComments(TagList& list);
    const ReadOutcome& OpenOutcome() const { return openOutcome_; }

private:
    ReadOutcome FindComments(TagList& list);

    SoundFile FFile;
    ReadOutcome openOutcome_;
    std::uint64_t firstBlock_ = 0;  // offset of the first metadata block header
};
