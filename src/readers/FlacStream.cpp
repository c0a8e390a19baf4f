#include "FlacStream.h"

#include <cstring>

#include "Id3v2.h"
#include "VorbisCommentTag.h"

namespace {
// A metadata block header: bit 7 of the first byte flags the last block, its low seven
// bits are the type; then a 24-bit big-endian length of the block that follows.
constexpr std::uint8_t kLastBlock = 0x80;
constexpr std::uint8_t kVorbisComment = 4;

std::string At(std::uint64_t offset) { return " at byte " + std::to_string(offset); }
}  // namespace

bool TFlacStream::OpenFile(const std::string& path) {
    std::string reason;
    if (!FFile.Open(path, reason)) {
        openOutcome_ = {ReadStatus::CannotOpen, 0, reason};
        return false;
    }
    std::uint64_t offset = 0;
    // Each tag is at least ten bytes long, so this ends at the end of the file.
    while (const auto id3 = Id3v2TagSize(FFile.Peek(offset, 10))) offset += *id3;
    const auto start = FFile.Peek(offset, 4);
    if (start.size() < 4 || std::memcmp(start.data(), "fLaC", 4) != 0) {
        openOutcome_ = {ReadStatus::WrongSignature, 0, "not a FLAC file"};
        return false;
    }
    firstBlock_ = offset + 4;
    openOutcome_ = {};
    return true;
}

void TFlacStream::CloseFile() { FFile.Close(); }

ReadOutcome TFlacStream::GetComments(TagList& list) {
    TagList entries;
    ReadOutcome outcome{ReadStatus::NoCommentBlock, 0, "no file is open"};
    if (FFile.IsOpen()) outcome = FindComments(entries);
    list = std::move(entries);
    outcome.entries = list.size();
    return outcome;
}

ReadOutcome TFlacStream::FindComments(TagList& list) {
    std::uint64_t offset = firstBlock_;
    for (;;) {
        const auto header = FFile.Peek(offset, 4);
        if (header.size() < 4) {
            return {ReadStatus::Truncated, 0,
                    "the file ends before the last metadata block" + At(offset)};
        }
        const bool last = (header[0] & kLastBlock) != 0;
        const std::uint8_t type = header[0] & ~kLastBlock;
        const std::size_t length =
            std::size_t{header[1]} << 16 | std::size_t{header[2]} << 8 | header[3];
        if (type == kVorbisComment) {
            std::string block;
            const bool cutShort = FFile.Append(offset + 4, length, block) < length;
            TVorbisCommentTag tag;
            tag.SetReportBase(offset + 4, "");
            return tag.ReadComments(
                std::span(reinterpret_cast<const std::uint8_t*>(block.data()), block.size()),
                cutShort, list);
        }
        if (last) return {ReadStatus::NoCommentBlock, 0, ""};
        offset += 4 + length;
    }
}
