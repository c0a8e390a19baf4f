#include "CommentSize.h"

std::uint64_t commentBlockSize(std::string_view vendor, const std::vector<std::string>& entries) {
    constexpr std::uint64_t kLength = 4;
    std::uint64_t size = kLength + vendor.size() + kLength;
    for (const std::string& entry : entries) size += kLength + entry.size();
    return size;
}
