#include "CommentBlockReader.h"

bool CommentBlockReader::readLengthField(std::uint32_t& length) {
    return cursor_.readU32Le(length);
}

bool CommentBlockReader::readString(std::string& text) {
    const ByteCursor before = cursor_;
    std::uint32_t length = 0;
    if (!readLengthField(length) || !cursor_.readBytes(length, text)) {
        cursor_ = before;
        return false;
    }
    return true;
}

ReadOutcome CommentBlockReader::fail(bool cutShort, const std::string& what, std::size_t at,
                                     std::size_t entries) const {
    ReadOutcome outcome;
    outcome.status = cutShort ? ReadStatus::Truncated : ReadStatus::Damaged;
    outcome.entries = entries;
    outcome.detail =
        what +
        (cutShort ? " is cut off by the end of the file" : " runs past the end of the block") +
        " at byte " + std::to_string(base_ + at) + unit_;
    return outcome;
}

ReadOutcome CommentBlockReader::readComments(std::span<const std::uint8_t> block, bool cutShort,
                                             TagList& list) {
    cursor_ = ByteCursor(block);
    std::string vendor;
    if (!readString(vendor)) return fail(cutShort, "vendor string", cursor_.position(), 0);
    std::uint32_t count = 0;
    if (!readLengthField(count)) return fail(cutShort, "entry count", cursor_.position(), 0);

    // No reserve from count: each entry needs four bytes at least, and the loop stops
    // at the first one that is not there, so a huge count costs nothing.
    list.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string entry;
        if (!readString(entry)) {
            return fail(cutShort, "entry " + std::to_string(i + 1) + " of " + std::to_string(count),
                        cursor_.position(), list.size());
        }
        list.push_back(std::move(entry));
    }
    ReadOutcome outcome;
    outcome.entries = list.size();
    outcome.vendor = std::move(vendor);
    return outcome;
}
