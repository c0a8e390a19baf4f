#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The codecs whose Ogg streams carry a Vorbis comment block in their second packet
// (for FLAC, in one of the metadata packets after the first).
enum class OggCodec { Vorbis, Opus, Flac, Speex };

// Recognises a codec from the start of a stream's first packet:
// "\x01vorbis", "OpusHead", "\x7f" "FLAC", "Speex   ".
std::optional<OggCodec> identifyOggCodec(std::span<const std::uint8_t> firstPacket);
