#include "ByteBuilder.h"

#include <algorithm>
#include <span>

#include "OggCrc.h"

namespace bytes {

std::string le32(std::uint32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (8 * i));
    return out;
}

std::string be24(std::uint32_t value) {
    return {static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string commentBlock(const std::string& vendor, const std::vector<std::string>& entries) {
    std::string out = le32(static_cast<std::uint32_t>(vendor.size())) + vendor;
    out += le32(static_cast<std::uint32_t>(entries.size()));
    for (const auto& entry : entries) out += le32(static_cast<std::uint32_t>(entry.size())) + entry;
    return out;
}

std::string flacBlock(std::uint8_t type, const std::string& body, bool last) {
    const char head = static_cast<char>(type | (last ? 0x80 : 0));
    return std::string(1, head) + be24(static_cast<std::uint32_t>(body.size())) + body;
}

std::string flacStreamInfo() {
    return std::string("\x10\x00\x10\x00", 4) + std::string(30, '\x01');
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
    for (int shift = 21; shift >= 0; shift -= 7) out += static_cast<char>((size >> shift) & 0x7F);
    return out;
}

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
    std::uint32_t crc =
        oggPageCrc(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    if (badCrc) crc ^= 1;
    page.replace(22, 4, le32(crc));
    return page;
}

std::string resealed(std::string page) {
    page.replace(22, 4, le32(0));
    const std::uint32_t crc =
        oggPageCrc(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    page.replace(22, 4, le32(crc));
    return page;
}

namespace {
std::vector<std::uint8_t> lacing(std::size_t size) {
    std::vector<std::uint8_t> lacing(size / 255, 255);
    lacing.push_back(static_cast<std::uint8_t>(size % 255));
    return lacing;
}
}  // namespace

std::string oggStream(std::uint32_t serial, const std::vector<std::string>& packets,
                      std::size_t maxSegments) {
    std::string out;
    std::uint32_t sequence = 0;
    // Segments of all packets after the first, each with its bytes.
    std::vector<std::pair<std::uint8_t, std::string>> segments;
    for (std::size_t p = 0; p < packets.size(); ++p) {
        std::size_t pos = 0;
        std::vector<std::pair<std::uint8_t, std::string>> own;
        for (auto l : lacing(packets[p].size())) {
            own.emplace_back(l, packets[p].substr(pos, l));
            pos += l;
        }
        if (p == 0) {
            std::vector<std::uint8_t> lacing;
            for (auto& s : own) lacing.push_back(s.first);
            out += oggPage(serial, sequence++, 0x02, lacing, packets[0]);
        } else {
            segments.insert(segments.end(), own.begin(), own.end());
        }
    }
    bool continued = false;
    for (std::size_t i = 0; i < segments.size();) {
        std::vector<std::uint8_t> lacing;
        std::string body;
        const std::size_t end = std::min(segments.size(), i + maxSegments);
        for (; i < end; ++i) {
            lacing.push_back(segments[i].first);
            body += segments[i].second;
        }
        out += oggPage(serial, sequence++, continued ? 0x01 : 0x00, lacing, body);
        continued = lacing.back() == 255;
    }
    return out;
}

std::vector<std::string> oggPages(std::uint32_t serial, const std::vector<std::string>& packets,
                                  const std::vector<std::size_t>& segmentsPerPage,
                                  std::uint32_t firstSequence) {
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
    for (std::size_t page = 0; next < segments.size() || page < segmentsPerPage.size(); ++page) {
        const std::size_t want = page < segmentsPerPage.size() ? segmentsPerPage[page] : 255;
        const std::size_t end = std::min(segments.size(), next + want);
        std::vector<std::uint8_t> lacing;
        std::string body;
        for (; next < end; ++next) {
            lacing.push_back(segments[next].first);
            body += segments[next].second;
        }
        const std::uint8_t flags = (page == 0 ? 0x02 : 0) | (continued ? 0x01 : 0);
        pages.push_back(
            oggPage(serial, firstSequence + static_cast<std::uint32_t>(page), flags, lacing, body));
        if (!lacing.empty()) continued = lacing.back() == 255;
    }
    return pages;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += part;
    return out;
}

std::string vorbisIdHeader() {
    // packet type 1, "vorbis", version 0, 2 channels, 44100 Hz, bitrates, block sizes, framing
    std::string out = "\x01vorbis";
    out += le32(0);
    out += '\x02';
    out += le32(44100) + le32(0) + le32(128000) + le32(0);
    out += '\xb8';
    out += '\x01';
    return out;
}

std::string vorbisCommentPacket(const std::string& vendor,
                                const std::vector<std::string>& entries) {
    return "\x03vorbis" + commentBlock(vendor, entries) + "\x01";
}

}  // namespace bytes
