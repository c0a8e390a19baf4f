#include "OggCodec.h"

#include <cstring>
#include <string_view>

namespace {
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}
}  // namespace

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
