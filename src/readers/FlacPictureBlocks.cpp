/*
 * Opens a FLAC file through its signature check, then steps from one metadata block header to the
 * next and copies out the body of each picture block. The walk writes blocks, problem and position
 * straight into the result, so whatever it gathered before stopping is what the caller receives.
 * The file's own failure record is consulted only after the walk and the close, because it
 * outranks the reason the walk gave.
 */
#include "FlacPictureBlocks.h"

#include <algorithm>

#include "FlacBlockHeader.h"
#include "FlacSignature.h"
#include "SoundFile.h"

namespace {
constexpr std::uint8_t kPicture = 6;

// Walks the metadata blocks from offset to the last, taking the body of each PICTURE.
void walk(SoundFile& file, std::uint64_t offset, FlacPictureBlocks& found) {
    // Never exceeds kMostBytes, so the subtraction in the size test below cannot wrap.
    std::size_t taken = 0;
    auto stop = [&found](FlacPictureBlocks::Problem problem, std::uint64_t at) {
        found.problem = problem;
        found.at = at;
    };
    for (;;) {
        const auto bytes = file.peek(offset, FlacBlockHeader::kSize);
        if (bytes.size() < FlacBlockHeader::kSize)
            return stop(FlacPictureBlocks::Problem::CutOff, offset);
        const FlacBlockHeader header(bytes);
        if (header.type == FlacBlockHeader::kInvalid)
            return stop(FlacPictureBlocks::Problem::Damaged, offset);
        const std::uint64_t body = offset + FlacBlockHeader::kSize;
        // Compared with what is left, so that no length can wrap.
        if (header.length > file.size() - std::min(body, file.size()))
            return stop(FlacPictureBlocks::Problem::CutOff, offset);
        if (header.type == kPicture) {
            if (header.length > FlacPictureBlocks::kMostBytes - taken)
                return stop(FlacPictureBlocks::Problem::TooLarge, offset);
            // The entry is added first so that the body is read straight into its place; a short
            // read takes it out again, and no partial picture is kept.
            FlacPictureBlocks::Block& block = found.blocks.emplace_back();
            block.offset = offset;
            if (file.append(body, header.length, block.body) < header.length) {
                found.blocks.pop_back();
                return stop(FlacPictureBlocks::Problem::CutOff, offset);
            }
            taken += header.length;
        }
        // Tested after the body is handled, since the last block may itself be a picture.
        if (header.last) return;
        offset = body + header.length;
    }
}
}  // namespace

FlacPictureBlocks readFlacPictureBlocks(const std::string& path) {
    FlacPictureBlocks found;
    SoundFile file;
    ReadOutcome opened;
    const auto firstBlock = openSigned(file, path, kFlacFile, opened);
    if (!firstBlock) {
        found.problem = opened.status == ReadStatus::IoFailed
                            ? FlacPictureBlocks::Problem::ReadFailed
                            : FlacPictureBlocks::Problem::NotFlac;
        return found;
    }
    walk(file, *firstBlock, found);
    // Closed before failure() is asked, so that a refused close counts too.
    file.close();
    // A failed read stops the walk as the end of the file would, and says nothing else.
    if (file.failure()) found.problem = FlacPictureBlocks::Problem::ReadFailed;
    return found;
}
