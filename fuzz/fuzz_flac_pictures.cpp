// The FLAC picture blocks read beside the comments, on any file: never more than the
// bound, each block whole.
#include "FlacPictureBlocks.h"
#include "InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputFile file(data, size);
    const FlacPictureBlocks found = readFlacPictureBlocks(file.path());
    std::size_t total = 0;
    for (const FlacPictureBlocks::Block& block : found.blocks) {
        if (block.offset >= size || block.body.size() > size - block.offset) __builtin_trap();
        total += block.body.size();
    }
    if (total > FlacPictureBlocks::kMostBytes) __builtin_trap();
    return 0;
}
