#pragma once

#include <cstdint>
#include <string>

#include "ReadOutcome.h"
#include "SoundFile.h"
#include "TagList.h"

// Reads the comment list of an Ogg file: the first logical stream of Vorbis, Opus,
// FLAC or Speex, its comment packet reassembled from as many pages as it spans.
class OggReader {
public:
    // Memory a comment packet may take; a packet that needs more (its bytes and one
    // for the string's terminator) is reported as damage.
    static constexpr std::size_t kMaxCommentPacket = 64u << 20;

    // True when path could be opened and starts with "OggS"; otherwise openOutcome()
    // says why.
    bool open(const std::string& path);
    void close();
    // Replaces list with the entries found (none when there is no comment block).
    // A failing read raises IoError.
    ReadOutcome readComments(TagList& list);
    const ReadOutcome& openOutcome() const { return openOutcome_; }

private:
    SoundFile file_;
    ReadOutcome openOutcome_;
};
