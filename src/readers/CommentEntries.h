#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "TagList.h"

// The entries of one comment block, left where they lie in the bytes read from the file:
// the object owns those bytes (the whole block or packet, taken over from the reader,
// never copied) and knows where the first entry's length field is and how many entries
// after it were checked to be wholly there. So a list of any length costs its bytes and
// nothing per entry.
//
// The views an iteration gives point into the object's bytes: they live as long as the
// object is not changed (by a read into it, clear, swap, assignment or destruction).
class CommentEntries {
public:
    // Walks the entries in order, each a 32-bit little-endian length and that many bytes.
    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        // Each entry is a view made on the spot, not a reference into a container.
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        // Iterators of one list are equal when they stand at the same entry.
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class CommentEntries;
        const_iterator(const char* at, std::size_t index) : at_(at), index_(index) {}

        const char* at_ = nullptr;  // the length field of the entry at index_
        std::size_t index_ = 0;
    };

    CommentEntries() = default;
    ~CommentEntries();
    CommentEntries(const CommentEntries&) = default;
    CommentEntries(CommentEntries&&) noexcept = default;
    CommentEntries& operator=(const CommentEntries&) = default;
    CommentEntries& operator=(CommentEntries&&) noexcept = default;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const_iterator begin() const { return {bytes_.data() + first_, 0}; }
    const_iterator end() const { return {nullptr, count_}; }

    // No entries. The bytes' memory goes back to the readers of this thread, for the next
    // file read on it (as on destruction): a thread that reads file after file into one
    // object keeps one buffer, the size of the largest comments read so far.
    void clear();
    void swap(CommentEntries& other) noexcept;

    // A string for each entry, for a caller that changes them one by one.
    TagList toTagList() const;

private:
    friend class CommentBlockReader;
    // Takes bytes over by swap, with count checked entries from offset first on; bytes is
    // left holding this object's former bytes.
    void takeOver(std::string& bytes, std::size_t first, std::size_t count);

    std::string bytes_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
