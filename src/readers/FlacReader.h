#pragma once

#include <cstdint>
#include <string>

#include "CommentEntries.h"
#include "ReadOutcome.h"
#include "SoundFile.h"

// Reads the comment list of a FLAC file: walks the metadata block headers after
// "fLaC" (and after any ID3v2 tags in front of it) to the first VORBIS_COMMENT block,
// passing over every other block, of which only what its type needs is looked at. A file
// without a comment block is read as an empty list only when its blocks are what their
// types say and audio or the end of the file follows them; otherwise it is damaged.
class FlacReader {
public:
    // True when path could be opened and "fLaC" starts it (after ID3v2 tags);
    // otherwise openOutcome() says why.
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
    ReadOutcome findComments(CommentEntries& entries);
    // The comment block whose header is at offset.
    ReadOutcome readCommentBlock(std::uint64_t offset, std::size_t length, CommentEntries& entries);
    // Notes the audio's identity from a STREAMINFO block's body.
    void noteStreamInfo(std::uint64_t body, std::size_t length);

    SoundFile file_;
    ReadOutcome openOutcome_;
    std::uint64_t firstBlock_ = 0;  // offset of the first metadata block header
    std::string audioIdentity_;
};
