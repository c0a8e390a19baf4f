/*
 * Moves a position through borrowed bytes: each call checks what remains first, so the position
 * moves only on success.
 */
#include "ByteCursor.h"

#include "ByteOrder.h"

bool ByteCursor::readU32Le(std::uint32_t& value) {
    if (remaining() < 4) return false;
    value = readLe32(bytes_.data() + pos_);
    pos_ += 4;
    return true;
}

bool ByteCursor::readU32Be(std::uint32_t& value) {
    if (remaining() < 4) return false;
    value = readBe32(bytes_.data() + pos_);
    pos_ += 4;
    return true;
}

bool ByteCursor::readView(std::size_t n, std::string_view& out) {
    if (n > remaining()) return false;
    // The view borrows the span's memory, and n may be 0, which gives an empty view.
    out = {reinterpret_cast<const char*>(bytes_.data() + pos_), n};
    pos_ += n;
    return true;
}

bool ByteCursor::skip(std::size_t n) {
    if (n > remaining()) return false;
    pos_ += n;
    return true;
}
