/*
 * Parses a Vorbis comment block through one cursor, which ReadComments points at the block and
 * each read moves on. The order of the reads is therefore the block's layout: vendor, count,
 * entries. The first read that fails ends the parse, and Fail turns the cursor's position into the
 * message.
 */
#include "VorbisCommentTag.h"

bool TVorbisCommentTag::ReadLengthField(std::uint32_t& length) { return FCursor.ReadU32LE(length); }

bool TVorbisCommentTag::ReadString(std::string& text) {
    // Going back to the string's length field makes the reported position the start of the broken
    // string: a length at byte 20 that asks for too much is reported at 20, not 24.
    const ByteCursor before = FCursor;
    std::uint32_t length = 0;
    if (!ReadLengthField(length) || !FCursor.ReadBytes(length, text)) {
        FCursor = before;
        return false;
    }
    return true;
}

ReadOutcome TVorbisCommentTag::Fail(bool cutShort, const std::string& what, std::size_t at,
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

ReadOutcome TVorbisCommentTag::ReadComments(std::span<const std::uint8_t> block, bool cutShort,
                                            TagList& list) {
    FCursor = ByteCursor(block);
    std::string vendor;
    if (!ReadString(vendor)) return Fail(cutShort, "vendor string", FCursor.Position(), 0);
    std::uint32_t count = 0;
    if (!ReadLengthField(count)) return Fail(cutShort, "entry count", FCursor.Position(), 0);

    // No reserve from count: each entry needs four bytes at least, and the loop stops
    // at the first one that is not there, so a huge count costs nothing.
    list.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string entry;
        // The whole entries before this one stay in list and are counted: a break at entry 3 of 5
        // reports 2.
        if (!ReadString(entry)) {
            return Fail(cutShort, "entry " + std::to_string(i + 1) + " of " + std::to_string(count),
                        FCursor.Position(), list.size());
        }
        list.push_back(std::move(entry));
    }
    ReadOutcome outcome;
    outcome.entries = list.size();
    return outcome;
}
