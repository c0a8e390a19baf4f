#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PICTURE metadata blocks of a FLAC file, where its cover usually is: no part of the
// comment list, shown beside it. Each block's body is read whole, its length checked
// against what the file holds first; the walk stops at the last metadata block, so the
// audio is never read. A fault ends the walk, the blocks found before it kept.
struct FlacPictureBlocks {
    struct Block {
        std::uint64_t offset = 0;  // of the block's header
        std::string body;
    };
    enum class Problem {
        None,
        NotFlac,    // cannot be opened, or not a FLAC file
        CutOff,     // the file ends inside the metadata, at `at`
        Damaged,    // the block header at `at` is of the type no block may have
        TooLarge,   // the pictures from the block at `at` on pass kMostBytes
        ReadFailed  // a read of the file failed
    };
    // Far past any cover; a file whose pictures pass it is read no further.
    static constexpr std::size_t kMostBytes = std::size_t{64} << 20;

    std::vector<Block> blocks;
    Problem problem = Problem::None;
    std::uint64_t at = 0;
};

FlacPictureBlocks readFlacPictureBlocks(const std::string& path);
