#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

// Room for bytes that are read into before they are looked at, so, unlike a vector,
// it never fills them with zeros first.
class ReadBuffer {
public:
    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t capacity() const { return capacity_; }
    void swap(ReadBuffer& other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(capacity_, other.capacity_);
    }

    // Makes room for size bytes, keeping the count bytes at from, moved to the start.
    void makeRoom(std::size_t size, std::size_t from, std::size_t count) {
        if (size <= capacity_) {
            // The kept bytes may overlap their new place.
            if (count != 0) std::memmove(data(), data() + from, count);
            return;
        }
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        std::copy(data() + from, data() + from + count, larger.get());
        bytes_ = std::move(larger);
        capacity_ = size;
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
};
