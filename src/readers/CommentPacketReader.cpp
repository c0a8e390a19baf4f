#include "CommentPacketReader.h"

#include "ByteOrder.h"
#include "CommentBlockReader.h"
#include "FlacBlockHeader.h"

namespace {
ReadOutcome noBlock(const std::string& why) { return {ReadStatus::NoCommentBlock, 0, why}; }
}  // namespace

ReadOutcome CommentPacketReader::decode(std::span<const std::uint8_t> block, bool cutShort,
                                        bool framed) {
    CommentBlockReader tag;
    tag.setReportBase(0, " of the comment block");
    if (fileEnd_) tag.setFileEnd(*fileEnd_);
    ReadOutcome outcome = tag.decode(block, cutShort);
    // The framing bit after the last entry closes a valid comment header; it is looked
    // at before the entries leave the packet.
    if (framed && outcome.readWhole() &&
        (tag.end() >= block.size() || (block[tag.end()] & 1) == 0)) {
        outcome.status = cutShort ? ReadStatus::Truncated : ReadStatus::Damaged;
        outcome.detail = "the comment header's framing bit is missing";
    }
    tag.handOver(*storage_, *entries_);
    return outcome;
}

std::optional<ReadOutcome> CommentPacketReader::readPacket(OggCodec codec,
                                                           std::span<const std::uint8_t> packet,
                                                           bool cutShort, std::string& storage,
                                                           CommentEntries& entries) {
    storage_ = &storage;
    entries_ = &entries;
    switch (codec) {
        case OggCodec::Vorbis: {
            if (!startsWith(packet, "\x03vorbis")) {
                return cutShort && packet.size() < 7
                           ? ReadOutcome{ReadStatus::Truncated, 0, "comment header is cut off"}
                           : noBlock("the second packet is not a Vorbis comment header");
            }
            return decode(packet.subspan(7), cutShort, true);
        }
        case OggCodec::Opus:
            if (!startsWith(packet, "OpusTags")) {
                return cutShort && packet.size() < 8
                           ? ReadOutcome{ReadStatus::Truncated, 0, "comment header is cut off"}
                           : noBlock("the second packet is not an OpusTags header");
            }
            return decode(packet.subspan(8), cutShort);
        case OggCodec::Speex:
            return decode(packet, cutShort);
        case OggCodec::Flac: {
            if (packet.size() < FlacBlockHeader::kSize) {
                return cutShort ? ReadOutcome{ReadStatus::Truncated, 0,
                                              "metadata block header is cut off"}
                                : ReadOutcome{ReadStatus::Damaged, 0,
                                              "metadata packet shorter than a block header"};
            }
            const FlacBlockHeader header(packet);
            const auto body = packet.subspan(FlacBlockHeader::kSize);
            // Each Ogg FLAC header packet is exactly one metadata block.
            if (header.length != body.size() && !(cutShort && header.length > body.size())) {
                return ReadOutcome{ReadStatus::Damaged, 0,
                                   "metadata block of " + std::to_string(header.length) +
                                       " bytes in a packet of " + std::to_string(body.size())};
            }
            if (!header.isVorbisComment()) {
                if (header.last)
                    return noBlock("no VORBIS_COMMENT metadata block before the last one");
                return std::nullopt;
            }
            return decode(body, cutShort);
        }
    }
    return noBlock("");
}
