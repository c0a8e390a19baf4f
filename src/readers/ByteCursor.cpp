#include "ByteCursor.h"

bool ByteCursor::ReadU32LE(std::uint32_t& value) {
    if (Remaining() < 4) return false;
    const std::uint8_t* p = bytes_.data() + pos_;
    value = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
            std::uint32_t{p[3]} << 24;
    pos_ += 4;
    return true;
}

bool ByteCursor::ReadBytes(std::size_t n, std::string& out) {
    if (n > Remaining()) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
}

bool ByteCursor::Skip(std::size_t n) {
    if (n > Remaining()) return false;
    pos_ += n;
    return true;
}
