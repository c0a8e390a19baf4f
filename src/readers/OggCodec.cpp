#include "OggCodec.h"

#include "ByteOrder.h"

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
