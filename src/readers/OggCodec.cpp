#include "OggCodec.h"

#include "ByteOrder.h"

std::optional<OggCodec> IdentifyOggCodec(std::span<const std::uint8_t> firstPacket) {
    if (StartsWith(firstPacket, "\x01vorbis")) return OggCodec::Vorbis;
    if (StartsWith(firstPacket, "OpusHead")) return OggCodec::Opus;
    if (StartsWith(firstPacket,
                   "\x7f"
                   "FLAC"))
        return OggCodec::Flac;
    if (StartsWith(firstPacket, "Speex   ")) return OggCodec::Speex;
    return std::nullopt;
}
