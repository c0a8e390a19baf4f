#include "FlacReader.h"

#include "ByteOrder.h"
#include "CommentBlockReader.h"
#include "FlacBlockCheck.h"
#include "FlacBlockHeader.h"
#include "FlacSignature.h"
#include "Recycled.h"
#include "SignedOpen.h"

bool FlacReader::open(const std::string& path) {
    const auto firstBlock = openSigned(file_, path, kFlacFile, openOutcome_);
    firstBlock_ = firstBlock.value_or(0);
    return firstBlock.has_value();
}

void FlacReader::close() { file_.close(); }

ReadOutcome FlacReader::readComments(CommentEntries& entries) {
    entries.clear();
    ReadOutcome outcome{ReadStatus::NoCommentBlock, 0, ReadProblem::Kind::NotOpen};
    audioIdentity_.clear();
    if (file_.isOpen()) outcome = findComments(entries);
    outcome.entries = entries.size();
    outcome.audioIdentity = audioIdentity_;
    return outcome;
}

void FlacReader::noteStreamInfo(std::uint64_t body, std::size_t length) {
    // STREAMINFO: 34 bytes, the total samples in the low 4 bits of byte 13 and bytes
    // 14-17, the MD5 of the decoded audio in bytes 18-33.
    constexpr std::size_t kSize = 34;
    constexpr std::size_t kSamples = 13;
    if (length != kSize) return;
    const auto bytes = file_.peek(body, kSize);
    if (bytes.size() < kSize) return;
    audioIdentity_ = "FLAC";
    audioIdentity_ += static_cast<char>(bytes[kSamples] & 0x0F);
    audioIdentity_.append(reinterpret_cast<const char*>(bytes.data() + kSamples + 1),
                          kSize - kSamples - 1);
}

ReadOutcome FlacReader::findComments(CommentEntries& entries) {
    std::uint64_t offset = firstBlock_;
    // The first block found to be unlike its type, should no comment block come.
    ReadProblem unlike;
    for (;;) {
        const auto bytes = file_.peek(offset, FlacBlockHeader::kSize);
        if (bytes.size() < FlacBlockHeader::kSize) {
            return {ReadStatus::Truncated,
                    0,
                    {.kind = ReadProblem::Kind::EndsBeforeLastBlock, .at = offset}};
        }
        const FlacBlockHeader header(bytes);
        if (header.type == FlacBlockHeader::kInvalid) {
            return {ReadStatus::Damaged,
                    0,
                    {.kind = ReadProblem::Kind::InvalidBlockType, .at = offset}};
        }
        const std::uint64_t body = offset + FlacBlockHeader::kSize;
        if (header.type == FlacBlockHeader::kStreamInfo && offset == firstBlock_)
            noteStreamInfo(body, header.length);
        // The block's own length is the truth about the file: if the file ends before
        // it does, the file is cut short, whatever the block's contents say.
        if (header.isVorbisComment()) return readCommentBlock(offset, header.length, entries);
        if (unlike.kind == ReadProblem::Kind::None)
            unlike = checkFlacBlock(file_, offset, header, offset == firstBlock_);
        if (header.last) {
            if (body + header.length > file_.size()) {
                return {ReadStatus::Truncated,
                        0,
                        {.kind = ReadProblem::Kind::LastBlockCutOff, .end = file_.size()}};
            }
            if (unlike.kind != ReadProblem::Kind::None) return {ReadStatus::Damaged, 0, unlike};
            // FLAC makes the comment block optional: a file without one has an empty
            // list, read whole, when its blocks end where its audio begins.
            const std::uint64_t end = body + header.length;
            if (!audioOrEndAt(file_, end)) {
                return {ReadStatus::Damaged,
                        0,
                        {.kind = ReadProblem::Kind::NoAudioAfterMetadata, .at = end}};
            }
            return {};
        }
        offset = body + header.length;
    }
}

ReadOutcome FlacReader::readCommentBlock(std::uint64_t offset, std::size_t length,
                                         CommentEntries& entries) {
    // The block is read into the thread's spare string; the entries take it over and
    // leave theirs as the spare for the next file.
    const std::uint64_t body = offset + FlacBlockHeader::kSize;
    Recycled<std::string> block;
    block->clear();
    const bool cutShort = file_.append(body, length, *block) < length;
    CommentBlockReader tag;
    tag.setReportBase(body, false);
    ReadOutcome outcome = tag.decode(
        std::span(reinterpret_cast<const std::uint8_t*>(block->data()), block->size()), cutShort);
    tag.handOver(*block, entries);
    if (outcome.readWhole() && cutShort) {
        return {ReadStatus::Truncated,
                0,
                {.kind = ReadProblem::Kind::CommentBlockCutOff, .end = file_.size()}};
    }
    // Bytes after the last entry are let be, but for a list without entries: a cue sheet
    // whose type lost a bit reads as an empty comment block, its track list left over,
    // and must not pass for a file without tags.
    if (outcome.readWhole() && outcome.entries == 0 && tag.end() < length) {
        return {ReadStatus::Damaged,
                0,
                {.kind = ReadProblem::Kind::EmptyCommentsWithMore,
                 .at = offset,
                 .number = length - tag.end()}};
    }
    return outcome;
}
