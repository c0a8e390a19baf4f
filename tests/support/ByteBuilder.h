#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OggCodec.h"

// Builds sound-file bytes for what an encoder will not make: hostile lengths, pages cut
// anywhere, blocks in any order.
namespace bytes {

std::string le32(std::uint32_t value);
std::string be24(std::uint32_t value);

// vendor length, vendor, entry count, then length and bytes of each entry.
std::string commentBlock(const std::string& vendor, const std::vector<std::string>& entries);

// A FLAC metadata block: last flag and type, 24-bit length, body.
std::string flacBlock(std::uint8_t type, const std::string& body, bool last = false);
// A 34-byte STREAMINFO body (contents irrelevant to tag reading).
std::string flacStreamInfo();
// A CUESHEET body: its fixed part, then one track for each count of index points in
// indexPoints (the last track being the lead-out), all fields zero but the counts.
std::string flacCueSheet(const std::vector<std::uint8_t>& indexPoints);
// A PICTURE body: a front cover of the MIME type and data given, described "cover".
std::string flacPicture(const std::string& mimeType, const std::string& data);

// A FLAC file as an encoder lays it out: the signature, STREAMINFO and a last
// VORBIS_COMMENT block holding entries.
std::string flacFile(const std::vector<std::string>& entries, const std::string& vendor = "test");
// A FLAC file of STREAMINFO alone: no comment block.
std::string bareFlacFile();

// A ten-byte ID3v2 header for a tag of size bytes after it (and a footer flag).
std::string id3v2Header(std::uint8_t major, std::uint32_t size, bool footer = false);

// One Ogg page with a correct checksum unless badCrc.
std::string oggPage(std::uint32_t serial, std::uint32_t sequence, std::uint8_t flags,
                    const std::vector<std::uint8_t>& lacing, const std::string& body,
                    bool badCrc = false);

// page with its checksum computed again, after a test has changed its header or body.
std::string resealed(std::string page);

// Lays packets on pages the way an encoder does: the first packet alone on a first
// page, the rest cut into pages of at most maxSegments lacing values each.
std::string oggStream(std::uint32_t serial, const std::vector<std::string>& packets,
                      std::size_t maxSegments = 255);

// Lays packets on separate pages, so that tests can reorder, drop, interleave or
// damage them: the segments of all packets in order, segmentsPerPage[i] of them on
// page i (0 gives a zero-segment page), the rest 255 to a page. The first page is
// flagged first, a page that goes on with a packet is flagged continued.
std::vector<std::string> oggPages(std::uint32_t serial, const std::vector<std::string>& packets,
                                  const std::vector<std::size_t>& segmentsPerPage,
                                  std::uint32_t firstSequence = 0);

// A page wholly inside a packet that goes on after it, for packets too large to hold:
// part is a whole number of 255-byte segments, at most 255 of them.
std::string oggPacketPartPage(std::uint32_t serial, std::uint32_t sequence, const std::string& part,
                              bool continued);

std::string join(const std::vector<std::string>& parts);

// A stream's first packet, which names its codec, as its encoder writes it for a 44.1 kHz
// stereo stream: the Vorbis or Opus identification header, the Speex header, or the Ogg
// FLAC mapping header with its STREAMINFO block (one header packet after it).
std::string oggIdHeader(OggCodec codec);

// A stream's comment packet around block (commentBlock(), or what a test puts in its
// place): Vorbis adds its packet type and name before it and the framing bit after it,
// Opus "OpusTags" before it, FLAC a VORBIS_COMMENT block header marked last; Speex takes
// the block as it is.
std::string oggCommentPacket(OggCodec codec, const std::string& block);

// The first packet of a Skeleton stream ("fishead"), a stream beside the codec's that
// carries no comments.
std::string oggSkeletonHead();

// The header packets of a stream as its encoder writes them: the first packet, then
// commentPacket, then for Vorbis a setup header.
std::vector<std::string> oggHeaderPackets(OggCodec codec, const std::string& commentPacket);

// A whole Ogg file of one stream (serial 1) whose comment block holds entries, its header
// packets laid out by oggStream.
std::string oggFile(OggCodec codec, const std::vector<std::string>& entries,
                    const std::string& vendor = "test", std::size_t maxSegments = 255);

// Vorbis's first packet and a comment packet of entries, for tests that lay out the
// stream themselves.
std::string vorbisIdHeader();
std::string vorbisCommentPacket(const std::string& vendor, const std::vector<std::string>& entries);

}  // namespace bytes
