#include "ByteCursor.h"

#include "ByteOrder.h"

bool ByteCursor::ReadU32LE(std::uint32_t& value) {
    if (Remaining() < 4) return false;
    value = ReadLe32(bytes_.data() + pos_);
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
