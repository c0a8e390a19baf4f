#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "CommentEntries.h"
#include "OggCodec.h"
#include "ReadOutcome.h"

// Checks an Ogg comment packet of one codec and decodes the comment block inside it:
//   Vorbis: "\x03vorbis", the block, a framing bit;
//   Opus:   "OpusTags", the block (anything after it is the encoder's own);
//   Speex:  the block alone;
//   FLAC:   a metadata block header (type 4 = VORBIS_COMMENT), the block.
class CommentPacketReader {
public:
    // Returns no outcome for a FLAC metadata packet that is not the comment block
    // and is not the last one: the comment block may still follow.
    // cutShort says the file ended inside this packet, which lies in storage: the
    // entries take storage over, leaving it their former bytes (see CommentBlockReader).
    std::optional<ReadOutcome> readPacket(OggCodec codec, std::span<const std::uint8_t> packet,
                                          bool cutShort, std::string& storage,
                                          CommentEntries& entries);
    // Where the file ends, for the message about a packet cut short.
    void setFileEnd(std::uint64_t size) { fileEnd_ = size; }

private:
    // framed: a Vorbis comment header, whose block is followed by a framing bit.
    ReadOutcome decode(std::span<const std::uint8_t> block, bool cutShort, bool framed = false);

    std::string* storage_ = nullptr;
    CommentEntries* entries_ = nullptr;
    std::optional<std::uint64_t> fileEnd_;
};
