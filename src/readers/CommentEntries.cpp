#include "CommentEntries.h"

#include <utility>

#include "ByteOrder.h"
#include "HugePages.h"
#include "Recycled.h"

std::string_view CommentEntries::const_iterator::operator*() const {
    return {at_ + 4, readLe32(reinterpret_cast<const std::uint8_t*>(at_))};
}

CommentEntries::const_iterator& CommentEntries::const_iterator::operator++() {
    at_ += 4 + readLe32(reinterpret_cast<const std::uint8_t*>(at_));
    ++index_;
    return *this;
}

CommentEntries::~CommentEntries() { Recycled<std::string>::offer(std::move(bytes_)); }

void CommentEntries::clear() {
    bytes_.clear();
    Recycled<std::string>::offer(std::move(bytes_));
    bytes_ = {};
    first_ = 0;
    count_ = 0;
}

void CommentEntries::swap(CommentEntries& other) noexcept {
    bytes_.swap(other.bytes_);
    std::swap(first_, other.first_);
    std::swap(count_, other.count_);
}

void CommentEntries::takeOver(std::string& bytes, std::size_t first, std::size_t count) {
    bytes_.swap(bytes);
    first_ = first;
    count_ = count;
}

TagList CommentEntries::toTagList() const {
    TagList list;
    list.reserve(count_);
    // The string objects of a long list are filled at once, so they may as well come in
    // huge pages.
    preferHugePages(list.data(), count_ * sizeof(std::string));
    // Built from its view, each string is allocated to its size.
    for (const std::string_view entry : *this) list.emplace_back(entry);
    return list;
}
