/*
 * Decodes a comment block with a cursor that checks lengths before it moves. decode notes where
 * the first entry starts and how many entries are whole; handOver then turns that into an offset
 * and passes the storage on. So decode must come first, and the bytes it saw must still lie
 * unmoved in that storage. readComments runs both steps on a copy of its own.
 */
#include "CommentBlockReader.h"

bool CommentBlockReader::readLengthField(std::uint32_t& length) {
    return cursor_.readU32Le(length);
}

bool CommentBlockReader::readString(std::string_view& text) {
    // The length may be read while its bytes are missing: with length 50 and 10 bytes left, the
    // cursor returns to the length field, which is the position the callers then give to fail.
    const ByteCursor before = cursor_;
    std::uint32_t length = 0;
    if (!readLengthField(length) || !cursor_.readView(length, text)) {
        cursor_ = before;
        return false;
    }
    return true;
}

ReadOutcome CommentBlockReader::fail(bool cutShort, ReadProblem::Field field, std::size_t entry,
                                     std::size_t count, std::size_t at, std::size_t entries) const {
    ReadProblem problem{
        .kind = cutShort ? ReadProblem::Kind::FieldCutOff : ReadProblem::Kind::FieldPastBlockEnd,
        .at = base_ + at,
        .end = fileEnd_.value_or(base_ + cursor_.position() + cursor_.remaining()),
        .field = field,
        .entry = entry,
        .count = count,
        .inBlock = inBlock_,
        .endInBlock = inBlock_ && !fileEnd_};
    return {cutShort ? ReadStatus::Truncated : ReadStatus::Damaged, entries, std::move(problem)};
}

ReadOutcome CommentBlockReader::readComments(std::span<const std::uint8_t> block, bool cutShort,
                                             TagList& list) {
    // handOver swaps its storage into the entries, so the borrowed block is first copied into a
    // string that can be given up.
    std::string bytes(reinterpret_cast<const char*>(block.data()), block.size());
    ReadOutcome outcome = decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), cutShort);
    if (counted_) {
        CommentEntries entries;
        handOver(bytes, entries);
        list = entries.toTagList();
    }
    return outcome;
}

ReadOutcome CommentBlockReader::decode(std::span<const std::uint8_t> block, bool cutShort) {
    cursor_ = ByteCursor(block);
    count_ = 0;
    counted_ = false;
    std::string_view vendor;
    if (!readString(vendor))
        return fail(cutShort, ReadProblem::Field::Vendor, 0, 0, cursor_.position(), 0);
    std::uint32_t count = 0;
    if (!readLengthField(count))
        return fail(cutShort, ReadProblem::Field::Count, 0, 0, cursor_.position(), 0);
    counted_ = true;

    // The entries stay where they are in the block; the loop only checks that each is
    // there, and stops at the first that is not, so a huge count costs nothing.
    first_ = block.data() + cursor_.position();
    ReadOutcome outcome;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view entry;
        if (!readString(entry)) {
            return fail(cutShort, ReadProblem::Field::Entry, i + 1, count, cursor_.position(),
                        count_);
        }
        ++count_;
    }
    outcome.entries = count_;
    outcome.vendor = std::string(vendor);
    return outcome;
}

void CommentBlockReader::handOver(std::string& storage, CommentEntries& entries) {
    if (!counted_) return;
    // Worked out before takeOver swaps the strings: a first entry at byte 20 of storage gives 20,
    // which holds whichever object owns the bytes.
    const auto first =
        static_cast<std::size_t>(reinterpret_cast<const char*>(first_) - storage.data());
    entries.takeOver(storage, first, count_);
}
