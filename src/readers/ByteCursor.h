#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// A strict cursor over a run of bytes: every read either succeeds whole or fails and
// leaves the cursor where it was. Lengths are compared with what remains, never added
// to the position, so no length can wrap.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool readU32Le(std::uint32_t& value);
    bool readU32Be(std::uint32_t& value);
    // The next n bytes, viewed where they lie.
    bool readView(std::size_t n, std::string_view& out);
    bool skip(std::size_t n);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
