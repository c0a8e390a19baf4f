/*
 * Finds the comment block of a FLAC file and hands its bytes to the Vorbis comment parser. Opening
 * skips leading ID3v2 tags, checks the signature and stores where the first block header lies;
 * reading the comments starts again from that offset, so it can be repeated while the file is
 * open. Results carry a status and a worded reason.
 */
#include "FlacStream.h"

#include "ByteOrder.h"
#include "FlacBlockHeader.h"
#include "Id3v2.h"
#include "VorbisCommentTag.h"

namespace {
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
    if (!StartsWith(start, "fLaC")) {
        openOutcome_ = {ReadStatus::WrongSignature, 0, "not a FLAC file"};
        return false;
    }
    // The four signature bytes are passed, leaving the offset on a block header.
    firstBlock_ = offset + 4;
    openOutcome_ = {};
    return true;
}

void TFlacStream::CloseFile() { FFile.Close(); }

ReadOutcome TFlacStream::GetComments(TagList& list) {
    // Filled apart from the caller's list, which stays as it was if a read throws.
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
        const auto bytes = FFile.Peek(offset, FlacBlockHeader::kSize);
        if (bytes.size() < FlacBlockHeader::kSize) {
            return {ReadStatus::Truncated, 0,
                    "the file ends before the last metadata block" + At(offset)};
        }
        const FlacBlockHeader header(bytes);
        const std::uint64_t body = offset + FlacBlockHeader::kSize;
        if (header.IsVorbisComment()) {
            std::string block;
            // A block shorter than its header promises is still parsed, with the parser told that
            // it was cut.
            const bool cutShort = FFile.Append(body, header.length, block) < header.length;
            TVorbisCommentTag tag;
            tag.SetReportBase(body, "");
            return tag.ReadComments(
                std::span(reinterpret_cast<const std::uint8_t*>(block.data()), block.size()),
                cutShort, list);
        }
        if (header.last) return {ReadStatus::NoCommentBlock, 0, ""};
        // A 34-byte block with its header at 4 has its body at 8 and the next header at 42.
        offset = body + header.length;
    }
}
