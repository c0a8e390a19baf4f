/*
 * Writes a list of entries as one byte string and reads it back strictly. The encoder checks that
 * the sizes fit before it builds anything, then appends header and entries in order. The decoder
 * walks the same order with a Reader, whose reads check what remains, and stops at the first
 * mismatch with a reason instead of a partial list.
 */
#include "EntryListCodec.h"

#include <cstdint>
#include <limits>

namespace {
constexpr std::string_view kMark = "VLEL";
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kNumberSize = 4;

// Shifting fixes the byte order whatever the machine's own: 258 becomes 02 01 00 00.
void appendU32Le(std::string& out, std::uint32_t value) {
    const char bytes[kNumberSize] = {
        static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
        static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
    out.append(bytes, kNumberSize);
}

// Reads forward through bytes; a read that asks for more than remains fails and moves
// nothing.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    // pos_ never passes the size, since both reads check before they move it, so this cannot wrap
    // below zero.
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool readU32Le(std::uint32_t& value) {
        if (remaining() < kNumberSize) return false;
        value = 0;
        // The unsigned char cast keeps a byte such as 0xFF from being sign-extended over the
        // higher bytes.
        for (std::size_t i = 0; i < kNumberSize; ++i)
            value |= std::uint32_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
        pos_ += kNumberSize;
        return true;
    }
    bool read(std::size_t n, std::string_view& out) {
        // Compared with what remains, not as pos_ + n, which could overflow for a huge n. The
        // result is a view into the caller's bytes, not a copy.
        if (n > remaining()) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

std::string atByte(std::size_t offset) { return " at byte " + std::to_string(offset); }

// The reason must not be empty, because ok() judges by that alone.
EntryListDecode refused(std::string reason) { return {{}, std::move(reason)}; }
}  // namespace

std::optional<std::string> encodeEntryList(const std::vector<std::string>& entries) {
    // A vector of views matches only the span overload, so the next call does not come back here.
    const std::vector<std::string_view> views(entries.begin(), entries.end());
    return encodeEntryList(views);
}

std::optional<std::string> encodeEntryList(std::span<const std::string_view> entries) {
    constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
    if (entries.size() > kMost) return std::nullopt;
    // The mark and two numbers take 12 bytes; a single entry "ab" adds 4 + 2, so 18 are reserved.
    std::size_t total = kMark.size() + 2 * kNumberSize;
    for (const std::string_view entry : entries) {
        if (entry.size() > kMost) return std::nullopt;
        total += kNumberSize + entry.size();
    }
    std::string bytes;
    bytes.reserve(total);
    bytes += kMark;
    appendU32Le(bytes, kFormat);
    appendU32Le(bytes, static_cast<std::uint32_t>(entries.size()));
    for (const std::string_view entry : entries) {
        appendU32Le(bytes, static_cast<std::uint32_t>(entry.size()));
        bytes += entry;
    }
    return bytes;
}

EntryListDecode decodeEntryList(std::string_view bytes) {
    Reader reader(bytes);
    std::string_view mark;
    if (!reader.read(kMark.size(), mark) || mark != kMark) return refused("not an entry list");
    std::uint32_t format = 0;
    if (!reader.readU32Le(format)) return refused("cut short in the header" + atByte(bytes.size()));
    if (format != kFormat) return refused("unknown format " + std::to_string(format));
    std::uint32_t count = 0;
    if (!reader.readU32Le(count)) return refused("cut short in the header" + atByte(bytes.size()));
    // Each entry needs at least its length: a count past that is damage, and is refused
    // before anything is reserved for it.
    if (count > reader.remaining() / kNumberSize) {
        return refused("a count of " + std::to_string(count) + " runs past the end" +
                       atByte(bytes.size()));
    }
    EntryListDecode decoded;
    decoded.entries.reserve(count);
    for (std::uint32_t n = 1; n <= count; ++n) {
        // Taken before the length is read, so both messages below point at the entry's first byte.
        const std::size_t start = reader.position();
        std::uint32_t length = 0;
        std::string_view entry;
        if (!reader.readU32Le(length))
            return refused("entry " + std::to_string(n) + "'s length is cut short" + atByte(start));
        if (!reader.read(length, entry)) {
            return refused("entry " + std::to_string(n) + atByte(start) + " holds " +
                           std::to_string(length) + " bytes, past the end" + atByte(bytes.size()));
        }
        decoded.entries.emplace_back(entry);
    }
    // Bytes after the last entry mean the count and the data disagree, so the whole list is
    // refused.
    if (reader.remaining() > 0) {
        return refused("the list ends" + atByte(reader.position()) + ", but " +
                       std::to_string(bytes.size()) + " bytes are there");
    }
    return decoded;
}
