#include "FlacBlockCheck.h"

#include <string>

#include "ByteOrder.h"
#include "CommentBlockReader.h"
#include "PictureBlockCodec.h"
#include "Recycled.h"

namespace {
using Kind = ReadProblem::Kind;

constexpr std::size_t kStreamInfoSize = 34;
constexpr std::size_t kSeekPointSize = 18;
// A cue sheet: catalogue number (128 bytes), lead-in samples (8), flags and reserved
// bytes (259), then the track count. A track: offset (8), number (1), ISRC (12), flags and
// reserved bytes (14), then its count of index points, of 12 bytes each.
constexpr std::size_t kCueSheetFixed = 396;
constexpr std::size_t kTrackFixed = 36;
constexpr std::size_t kIndexPointSize = 12;

ReadProblem problem(Kind kind, std::uint64_t offset, const FlacBlockHeader& header) {
    return {.kind = kind, .at = offset, .number = header.length};
}

ReadProblem checkCueSheet(SoundFile& file, std::uint64_t offset, const FlacBlockHeader& header) {
    if (header.length < kCueSheetFixed) return problem(Kind::CueSheetTooShort, offset, header);
    const std::uint64_t body = offset + FlacBlockHeader::kSize;
    const auto count = file.peek(body + kCueSheetFixed - 1, 1);
    if (count.empty()) return {};
    const std::size_t tracks = count[0];
    // Every cue sheet has its lead-out track.
    if (tracks == 0) return problem(Kind::CueSheetWithoutTracks, offset, header);
    ReadProblem wrongSize = problem(Kind::CueSheetTracksWrongSize, offset, header);
    wrongSize.count = tracks;
    std::size_t size = kCueSheetFixed;
    for (std::size_t track = 0; track < tracks; ++track) {
        if (header.length - size < kTrackFixed) return wrongSize;
        const auto points = file.peek(body + size + kTrackFixed - 1, 1);
        if (points.empty()) return {};
        size += kTrackFixed;
        if ((header.length - size) / kIndexPointSize < points[0]) return wrongSize;
        size += points[0] * kIndexPointSize;
    }
    return size == header.length ? ReadProblem{} : wrongSize;
}

ReadProblem checkPicture(SoundFile& file, std::uint64_t offset, const FlacBlockHeader& header) {
    const std::uint64_t body = offset + FlacBlockHeader::kSize;
    bool cutShort = false;
    const PictureBlockFault fault =
        pictureBlockFault(header.length, [&](std::size_t at) -> std::uint32_t {
            const auto bytes = file.peek(body + at, 4);
            if (bytes.size() < 4) {
                cutShort = true;
                return 0;
            }
            return readBe32(bytes.data());
        });
    if (fault == PictureBlockFault::None || cutShort) return {};
    return problem(Kind::NotAPicture, offset, header);
}

// Whether the block holds what reads as a comment block with a vendor string or an
// entry. Zero padding reads as an empty one, and a seek table's first point, at sample 0,
// reads the same; most other blocks fail at the vendor string's length, seen in the
// first bytes, so the block is read whole only when those bytes could begin comments.
ReadProblem checkHoldsComments(SoundFile& file, std::uint64_t offset,
                               const FlacBlockHeader& header) {
    constexpr std::size_t kLengthAndCount = 8;
    const std::uint64_t body = offset + FlacBlockHeader::kSize;
    if (header.length < kLengthAndCount) return {};
    const auto start = file.peek(body, kLengthAndCount);
    if (start.size() < kLengthAndCount) return {};
    const std::uint32_t vendorLength = readLe32(start.data());
    if (vendorLength > header.length - kLengthAndCount) return {};
    if (vendorLength == 0 && readLe32(start.data() + 4) == 0) return {};
    Recycled<std::string> block;
    block->clear();
    if (file.append(body, header.length, *block) < header.length) return {};
    CommentBlockReader comments;
    const ReadOutcome decoded = comments.decode(
        std::span(reinterpret_cast<const std::uint8_t*>(block->data()), block->size()), false);
    if (!decoded.readWhole()) return {};
    ReadProblem holdsComments = problem(Kind::BlockHoldsComments, offset, header);
    holdsComments.other = header.type;
    return holdsComments;
}
}  // namespace

ReadProblem checkFlacBlock(SoundFile& file, std::uint64_t offset, const FlacBlockHeader& header,
                           bool first) {
    switch (header.type) {
        case FlacBlockHeader::kStreamInfo:
            if (!first) return problem(Kind::StreamInfoNotFirst, offset, header);
            if (header.length != kStreamInfoSize)
                return problem(Kind::StreamInfoWrongSize, offset, header);
            return {};
        case FlacBlockHeader::kSeekTable:
            if (header.length % kSeekPointSize != 0)
                return problem(Kind::SeekTableWrongSize, offset, header);
            break;
        case FlacBlockHeader::kCueSheet:
            return checkCueSheet(file, offset, header);
        case FlacBlockHeader::kPicture:
            return checkPicture(file, offset, header);
        default:
            break;
    }
    // Padding, an application's data, a seek table and a type still reserved.
    return checkHoldsComments(file, offset, header);
}

bool audioOrEndAt(SoundFile& file, std::uint64_t offset) {
    const auto bytes = file.peek(offset, 2);
    if (bytes.empty()) return true;
    return bytes[0] == 0xFF && (bytes.size() == 1 || (bytes[1] & 0xFE) == 0xF8);
}
