#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ByteCursor.h"
#include "CommentEntries.h"
#include "ReadOutcome.h"
#include "TagList.h"

// Decodes one Vorbis comment block: vendor string, entry count, entries.
// All numbers are 32-bit little-endian; entries are kept byte for byte, in order.
class CommentBlockReader {
public:
    // block holds the bytes that are really there. cutShort says the file ended before
    // the block did, so running out of bytes is truncation rather than damage.
    // On success, and on failure after the entry count was read, list holds the entries
    // completed so far; before that it is left alone.
    ReadOutcome readComments(std::span<const std::uint8_t> block, bool cutShort, TagList& list);

    // The same in two steps, for a reader that checks what follows the block before the
    // entries leave it. decode checks the entries where they lie; handOver gives them to
    // entries together with storage, the string block lies in, which is left holding the
    // former bytes of entries. Before the entry count was read, entries is left alone.
    ReadOutcome decode(std::span<const std::uint8_t> block, bool cutShort);
    void handOver(std::string& storage, CommentEntries& entries);

    // The position just past the last byte decoded.
    std::size_t end() const { return cursor_.position(); }

    // Where the block begins in the file, only for the messages ("at byte N"). A block
    // cut short ends where the file does, unless setFileEnd says otherwise.
    void setReportBase(std::uint64_t offset, bool inBlock) {
        base_ = offset;
        inBlock_ = inBlock;
    }
    // Where the file ends, for a block whose bytes do not run to it: an Ogg packet cut
    // short ends with its last whole page, and its offsets are not the file's.
    void setFileEnd(std::uint64_t size) { fileEnd_ = size; }

private:
    bool readLengthField(std::uint32_t& length);
    bool readString(std::string_view& text);
    ReadOutcome fail(bool cutShort, ReadProblem::Field field, std::size_t entry, std::size_t count,
                     std::size_t at, std::size_t entries) const;

    ByteCursor cursor_{{}};
    const std::uint8_t* first_ = nullptr;  // the first entry's length field, in the block
    std::size_t count_ = 0;                // the entries decoded whole
    bool counted_ = false;                 // the entry count was read
    std::uint64_t base_ = 0;
    // The offsets count from the start of the block rather than of the file.
    bool inBlock_ = false;
    std::optional<std::uint64_t> fileEnd_;
};
