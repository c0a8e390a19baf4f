/*
 * Tells Ogg codecs apart by the magic bytes of a stream's first packet, names them, and checks the
 * layout of the FLAC mapping header.
 */
#include "OggCodec.h"

#include "ByteOrder.h"
#include "FlacBlockHeader.h"

std::optional<OggCodec> identifyOggCodec(std::span<const std::uint8_t> firstPacket) {
    if (startsWith(firstPacket, "\x01vorbis")) return OggCodec::Vorbis;
    if (startsWith(firstPacket, "OpusHead")) return OggCodec::Opus;
    if (startsWith(firstPacket,
                   "\x7f"
                   "FLAC"))
        return OggCodec::Flac;
    if (startsWith(firstPacket, "Speex   ")) return OggCodec::Speex;
    return std::nullopt;
}

const char* oggCodecName(OggCodec codec) {
    switch (codec) {
        case OggCodec::Vorbis:
            return "Vorbis";
        case OggCodec::Opus:
            return "Opus";
        case OggCodec::Flac:
            return "FLAC";
        case OggCodec::Speex:
            return "Speex";
    }
    return "";
}

bool isOggFlacMappingHeader(std::span<const std::uint8_t> firstPacket) {
    constexpr std::size_t kMapping = 13;
    constexpr std::size_t kStreamInfo = 34;
    // Exactly 13 + 4 + 34 = 51 bytes. Tested first, so the fixed offsets below lie inside the
    // packet.
    if (firstPacket.size() != kMapping + FlacBlockHeader::kSize + kStreamInfo) return false;
    if (firstPacket[5] != 1 || !startsWith(firstPacket.subspan(9), "fLaC")) return false;
    const FlacBlockHeader streamInfo(firstPacket.subspan(kMapping));
    return streamInfo.type == 0 && streamInfo.length == kStreamInfo;
}
