#pragma once

#include <cstdint>
#include <string>

#include "CommentEntries.h"
#include "ReadOutcome.h"
#include "SoundFile.h"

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
    // Replaces entries with those found: none when there is no comment block, those
    // completed before a fault once the entry count was read. A failing read ends the
    // read as the end of the file would; ioFailure() tells the two apart.
    ReadOutcome readComments(CommentEntries& entries);
    const ReadOutcome& openOutcome() const { return openOutcome_; }
    // The first read, look or close of the file the system refused, if any.
    const std::optional<IoProblem>& ioFailure() const { return file_.failure(); }

private:
    SoundFile file_;
    ReadOutcome openOutcome_;
};
