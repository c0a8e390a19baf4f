/*
 * Strips what a codec puts before its comment block and decodes the rest. readPacket notes storage
 * and entries, checks the signature or FLAC header where the codec has one, and passes the bytes
 * after it to decode, which runs a CommentBlockReader, checks the framing bit where asked and
 * hands the entries over. The packet must lie in storage, since the hand-over works from the
 * entries' place in it.
 */
#include "CommentPacketReader.h"

#include "ByteOrder.h"
#include "CommentBlockReader.h"
#include "FlacBlockHeader.h"

namespace {
ReadOutcome noBlock(ReadProblem::Kind why) { return {ReadStatus::NoCommentBlock, 0, why}; }
}  // namespace

ReadOutcome CommentPacketReader::decode(std::span<const std::uint8_t> block, bool cutShort,
                                        bool framed) {
    CommentBlockReader tag;
    tag.setReportBase(0, true);
    if (fileEnd_) tag.setFileEnd(*fileEnd_);
    ReadOutcome outcome = tag.decode(block, cutShort);
    // The framing bit after the last entry closes a valid comment header; it is looked
    // at before the entries leave the packet.
    if (framed && outcome.readWhole() &&
        (tag.end() >= block.size() || (block[tag.end()] & 1) == 0)) {
        // The entry count is kept, as the entries themselves were decoded whole. A block of 40
        // bytes whose last entry ends at 40 has no framing byte and comes here, as does one whose
        // next byte has bit 0 clear.
        outcome = {cutShort ? ReadStatus::Truncated : ReadStatus::Damaged, outcome.entries,
                   ReadProblem::Kind::FramingBitMissing};
    }
    // Also done after a failure: if the third entry is damaged, the two before it still reach
    // entries.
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
                // A packet cut off after 5 bytes is too short to judge, so it counts as truncated;
                // with 7 or more, a mismatch means some other header.
                return cutShort && packet.size() < 7
                           ? ReadOutcome{ReadStatus::Truncated, 0,
                                         ReadProblem::Kind::CommentHeaderCutOff}
                           : noBlock(ReadProblem::Kind::NotVorbisCommentHeader);
            }
            return decode(packet.subspan(7), cutShort, true);
        }
        case OggCodec::Opus:
            if (!startsWith(packet, "OpusTags")) {
                return cutShort && packet.size() < 8
                           ? ReadOutcome{ReadStatus::Truncated, 0,
                                         ReadProblem::Kind::CommentHeaderCutOff}
                           : noBlock(ReadProblem::Kind::NotOpusTagsHeader);
            }
            return decode(packet.subspan(8), cutShort);
        case OggCodec::Speex:
            return decode(packet, cutShort);
        case OggCodec::Flac: {
            if (packet.size() < FlacBlockHeader::kSize) {
                return cutShort ? ReadOutcome{ReadStatus::Truncated, 0,
                                              ReadProblem::Kind::MetadataHeaderCutOff}
                                : ReadOutcome{ReadStatus::Damaged, 0,
                                              ReadProblem::Kind::MetadataPacketTooShort};
            }
            const FlacBlockHeader header(packet);
            const auto body = packet.subspan(FlacBlockHeader::kSize);
            // Each Ogg FLAC header packet is exactly one metadata block.
            if (header.length != body.size() && !(cutShort && header.length > body.size())) {
                // A cut packet may hold less than its header says: length 100 with 60 bytes
                // present goes on to decode. Length 40 with 60 present is refused even then.
                return ReadOutcome{ReadStatus::Damaged,
                                   0,
                                   {.kind = ReadProblem::Kind::MetadataBlockMismatch,
                                    .number = header.length,
                                    .other = body.size()}};
            }
            if (!header.isVorbisComment()) {
                if (header.last) return noBlock(ReadProblem::Kind::NoCommentBeforeLastBlock);
                return std::nullopt;
            }
            return decode(body, cutShort);
        }
    }
    return noBlock(ReadProblem::Kind::None);
}
