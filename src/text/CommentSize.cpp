/*
 * Sums in 64 bits: no vendor and one entry "A=b" give 4 + 0 + 4 + 4 + 3 = 15.
 */
#include "CommentSize.h"

std::uint64_t commentBlockSize(std::string_view vendor, std::span<const std::string_view> entries) {
    constexpr std::uint64_t kLength = 4;
    std::uint64_t size = kLength + vendor.size() + kLength;
    for (const std::string_view entry : entries) size += kLength + entry.size();
    return size;
}
