/*
 * Builds FLAC, ID3v2 and Ogg bytes as strings, from single integers up to whole files. For an Ogg
 * file the data passes through commentBlock, oggCommentPacket and oggHeaderPackets to oggStream,
 * which plans the pages; oggPages then cuts the packets into segments and oggPage adds header and
 * checksum. The functions share no state and do not check their arguments, so a test can join the
 * pieces in other ways. Literals that hold NUL bytes are given with their length, since they would
 * otherwise end at the first NUL.
 */
#include "ByteBuilder.h"

#include <algorithm>
#include <span>

#include "OggCrc.h"

namespace bytes {

// Lowest byte first: 44100 is 0xAC44 and gives 44 AC 00 00.
std::string le32(std::uint32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (8 * i));
    return out;
}

// Highest byte first, and bits above the 24th are dropped: 34 gives 00 00 22.
std::string be24(std::uint32_t value) {
    return {static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// With vendor "test" and the one entry "A=1" this is 4 + 4 + 4 + 4 + 3 = 19 bytes. Vorbis's
// framing byte is not part of it; oggCommentPacket adds that.
std::string commentBlock(const std::string& vendor, const std::vector<std::string>& entries) {
    std::string out = le32(static_cast<std::uint32_t>(vendor.size())) + vendor;
    out += le32(static_cast<std::uint32_t>(entries.size()));
    for (const auto& entry : entries) out += le32(static_cast<std::uint32_t>(entry.size())) + entry;
    return out;
}

// Type 4 marked last gives the head byte 0x84. The body has to stay below 16 MiB, or be24 cuts its
// length.
std::string flacBlock(std::uint8_t type, const std::string& body, bool last) {
    const char head = static_cast<char>(type | (last ? 0x80 : 0));
    return std::string(1, head) + be24(static_cast<std::uint32_t>(body.size())) + body;
}

std::string flacStreamInfo() {
    return std::string("\x10\x00\x10\x00", 4) + std::string(30, '\x01');
}

// The fixed part is 396 bytes with the track count, and a track is 36 bytes plus 12 for each index
// point: {1, 0} gives 396 + 48 + 36 = 480. The track count is one byte, so at most 255 tracks fit.
std::string flacCueSheet(const std::vector<std::uint8_t>& indexPoints) {
    // Catalogue number, lead-in samples, flags and reserved bytes; then the track count.
    std::string out(395, '\0');
    out += static_cast<char>(indexPoints.size());
    for (const std::uint8_t points : indexPoints) {
        // Offset, number, ISRC, flags and reserved bytes; then the index point count.
        out += std::string(35, '\0');
        out += static_cast<char>(points);
        out += std::string(12 * std::size_t{points}, '\0');
    }
    return out;
}

std::string flacPicture(const std::string& mimeType, const std::string& data) {
    // The top byte is always zero, so this holds for values below 16 MiB.
    const auto be32 = [](std::size_t value) {
        return std::string(1, '\0') + be24(static_cast<std::uint32_t>(value));
    };
    // In order: picture type 3, MIME type, description, width 1, height 1, 24 bits a pixel, no
    // palette, data. The three texts each follow their own length.
    return be32(3) + be32(mimeType.size()) + mimeType + be32(5) + "cover" + be32(1) + be32(1) +
           be32(24) + be32(0) + be32(data.size()) + data;
}

std::string flacFile(const std::vector<std::string>& entries, const std::string& vendor) {
    return "fLaC" + flacBlock(0, flacStreamInfo()) +
           flacBlock(4, commentBlock(vendor, entries), true);
}

std::string bareFlacFile() { return "fLaC" + flacBlock(0, flacStreamInfo(), true); }

std::string id3v2Header(std::uint8_t major, std::uint32_t size, bool footer) {
    std::string out = "ID3";
    out += static_cast<char>(major);
    out += '\0';
    out += static_cast<char>(footer ? 0x10 : 0);
    // The size is written seven bits to a byte with the top bit clear, so 257 becomes 00 00 02 01.
    // Bits from 2^28 up are lost.
    for (int shift = 21; shift >= 0; shift -= 7) out += static_cast<char>((size >> shift) & 0x7F);
    return out;
}

// The segment count is one byte, so lacing may hold at most 255 values. Their sum is not compared
// with the size of body.
std::string oggPage(std::uint32_t serial, std::uint32_t sequence, std::uint8_t flags,
                    const std::vector<std::uint8_t>& lacing, const std::string& body, bool badCrc) {
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(flags);
    page += std::string(8, '\0');  // granule position
    page += le32(serial) + le32(sequence) + le32(0);
    page += static_cast<char>(lacing.size());
    for (auto l : lacing) page += static_cast<char>(l);
    page += body;
    // The checksum covers the whole page with its own field, bytes 22 to 25, set to zero, so it
    // can be filled in only after the body is in place.
    std::uint32_t crc =
        oggPageCrc(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    if (badCrc) crc ^= 1;
    page.replace(22, 4, le32(crc));
    return page;
}

std::string resealed(std::string page) {
    // The old checksum has to be cleared first, or it would be counted into the new one. The page
    // must be at least 22 bytes long, or replace throws.
    page.replace(22, 4, le32(0));
    const std::uint32_t crc =
        oggPageCrc(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    page.replace(22, 4, le32(crc));
    return page;
}

namespace {
// A value below 255 ends a packet, so one is added even after an exact multiple: 600 gives 255,
// 255, 90, while 510 gives 255, 255, 0 and an empty packet gives 0.
std::vector<std::uint8_t> lacing(std::size_t size) {
    std::vector<std::uint8_t> lacing(size / 255, 255);
    lacing.push_back(static_cast<std::uint8_t>(size % 255));
    return lacing;
}
}  // namespace

std::string oggStream(std::uint32_t serial, const std::vector<std::string>& packets,
                      std::size_t maxSegments) {
    if (packets.empty()) return {};
    // The first page takes just the first packet's segments, which must number at most 255.
    std::vector<std::size_t> layout{lacing(packets[0].size()).size()};
    std::size_t rest = 0;
    for (std::size_t p = 1; p < packets.size(); ++p) rest += lacing(packets[p].size()).size();
    // With 300 segments left and maxSegments 255, this adds pages of 255 and 45. maxSegments must
    // be from 1 to 255; with 0, rest would not shrink and the loop would not end.
    for (; rest > 0; rest -= layout.back()) layout.push_back(std::min(rest, maxSegments));
    return join(oggPages(serial, packets, layout));
}

std::vector<std::string> oggPages(std::uint32_t serial, const std::vector<std::string>& packets,
                                  const std::vector<std::size_t>& segmentsPerPage,
                                  std::uint32_t firstSequence) {
    // Pairs each lacing value with its bytes, so that a page can begin or end at any segment,
    // whichever packet it belongs to.
    std::vector<std::pair<std::uint8_t, std::string>> segments;
    for (const auto& packet : packets) {
        std::size_t pos = 0;
        for (auto l : lacing(packet.size())) {
            segments.emplace_back(l, packet.substr(pos, l));
            pos += l;
        }
    }
    std::vector<std::string> pages;
    bool continued = false;
    std::size_t next = 0;
    // Goes on until both the segments and the layout are used up, so entries left over in the
    // layout still give empty pages.
    for (std::size_t page = 0; next < segments.size() || page < segmentsPerPage.size(); ++page) {
        const std::size_t want = page < segmentsPerPage.size() ? segmentsPerPage[page] : 255;
        const std::size_t end = std::min(segments.size(), next + want);
        std::vector<std::uint8_t> lacing;
        std::string body;
        for (; next < end; ++next) {
            lacing.push_back(segments[next].first);
            body += segments[next].second;
        }
        // continued still describes the pages before this one. The end-of-stream flag is not set
        // on any page.
        const std::uint8_t flags = (page == 0 ? 0x02 : 0) | (continued ? 0x01 : 0);
        pages.push_back(
            oggPage(serial, firstSequence + static_cast<std::uint32_t>(page), flags, lacing, body));
        // An empty page leaves the state alone. A 300-byte packet laid out as {1, 0, 1} gives
        // lacing 255, none and 45, and the last two pages are both flagged continued.
        if (!lacing.empty()) continued = lacing.back() == 255;
    }
    return pages;
}

std::string oggPacketPartPage(std::uint32_t serial, std::uint32_t sequence, const std::string& part,
                              bool continued) {
    // No shorter value closes the list, unlike in lacing(), so the packet stays open after this
    // page.
    const std::vector<std::uint8_t> full(part.size() / 255, 255);
    return oggPage(serial, sequence, continued ? 0x01 : 0x00, full, part);
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += part;
    return out;
}

std::string oggIdHeader(OggCodec codec) {
    switch (codec) {
        case OggCodec::Vorbis:
            // packet type 1, "vorbis", version 0, 2 channels, 44100 Hz, bitrates, block
            // sizes, framing
            return "\x01vorbis" + le32(0) + '\x02' + le32(44100) + le32(0) + le32(128000) +
                   le32(0) + "\xb8\x01";
        case OggCodec::Opus:
            // version 1, 2 channels, pre-skip 312, input rate 44100 Hz, no gain, mapping 0
            return std::string("OpusHead\x01\x02\x38\x01", 12) + le32(44100) + std::string(3, '\0');
        // The 8-byte name, 20-byte version text and 13 numbers of 4 bytes make 80, the header size
        // stated inside.
        case OggCodec::Speex: {
            // version text, version id 1, header size 80, 44100 Hz, mode 2 and its version
            // 4, 2 channels, bitrate unset, 640 samples a frame, no VBR, 1 frame a
            // packet, no extra headers, two reserved words
            std::string version = "1.2.1";
            version.resize(20, '\0');
            return "Speex   " + version + le32(1) + le32(80) + le32(44100) + le32(2) + le32(4) +
                   le32(2) + le32(0xFFFFFFFF) + le32(640) + le32(0) + le32(1) + le32(0) + le32(0) +
                   le32(0);
        }
        // The literal is split because a hex escape takes in every hex digit after it: the F of
        // FLAC and the f of fLaC would join the escapes before them. Its parts are 1 + 4 + 4 + 4 =
        // 13 bytes.
        case OggCodec::Flac:
            // 0x7F, "FLAC", mapping version 1.0, one header packet after this one, then
            // the native signature and STREAMINFO
            return std::string(
                       "\x7f"
                       "FLAC\x01\x00\x00\x01"
                       "fLaC",
                       13) +
                   flacBlock(0, flacStreamInfo());
    }
    return {};
}

std::string oggCommentPacket(OggCodec codec, const std::string& block) {
    switch (codec) {
        case OggCodec::Vorbis:
            return "\x03vorbis" + block + "\x01";
        case OggCodec::Opus:
            return "OpusTags" + block;
        case OggCodec::Speex:
            return block;
        case OggCodec::Flac:
            return flacBlock(4, block, true);
    }
    return {};
}

// The length of 8 keeps the NUL after the name; 56 zero bytes bring the packet to 64.
std::string oggSkeletonHead() { return std::string("fishead\0", 8) + std::string(56, '\0'); }

std::vector<std::string> oggHeaderPackets(OggCodec codec, const std::string& commentPacket) {
    std::vector<std::string> packets{oggIdHeader(codec), commentPacket};
    // The readers stop at the comment packet; the setup header only has to be there.
    if (codec == OggCodec::Vorbis) packets.push_back("\x05vorbis");
    return packets;
}

// A small maxSegments spreads the comment packet over several pages: with 1, a 600-byte packet
// takes three.
std::string oggFile(OggCodec codec, const std::vector<std::string>& entries,
                    const std::string& vendor, std::size_t maxSegments) {
    return oggStream(
        1, oggHeaderPackets(codec, oggCommentPacket(codec, commentBlock(vendor, entries))),
        maxSegments);
}

std::string vorbisIdHeader() { return oggIdHeader(OggCodec::Vorbis); }

std::string vorbisCommentPacket(const std::string& vendor,
                                const std::vector<std::string>& entries) {
    return oggCommentPacket(OggCodec::Vorbis, commentBlock(vendor, entries));
}

}  // namespace bytes
