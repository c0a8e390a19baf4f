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

// The codec's name, as a message gives it: "Vorbis", "Opus", "FLAC", "Speex".
const char* oggCodecName(OggCodec codec);

// Whether an Ogg FLAC first packet holds the whole mapping header: "\x7f" "FLAC",
// mapping version 1.x, the header packet count (2), "fLaC", then exactly one
// STREAMINFO block (type 0, 34 bytes).
bool isOggFlacMappingHeader(std::span<const std::uint8_t> firstPacket);
