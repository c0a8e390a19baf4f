#include "FlacSignature.h"

#include "Id3v2.h"
#include "SoundFile.h"

namespace {
// Each ID3v2 tag is at least ten bytes long, so this ends at the end of the file.
std::uint64_t id3v2TagsSize(SoundFile& file) {
    std::uint64_t offset = 0;
    while (const auto id3 = id3v2TagSize(file.peek(offset, 10))) offset += *id3;
    return offset;
}
}  // namespace

const FileKind kFlacFile{"fLaC", ReadProblem::Kind::NotFlac, 4 * 1024, id3v2TagsSize};
