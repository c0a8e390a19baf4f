// The FLAC metadata walk, with the checks that tell a file without tags from a damaged one,
// on chains of blocks whose lengths always agree with their bodies, so that mutations
// reach the blocks' contents and the bytes after them rather than a broken length.
//
// The input is a run of records: a header byte (last flag and type), a 16-bit big-endian
// body length (cut to what is left) and the body; a record with the last flag ends the
// chain, and the bytes after it follow the metadata as they are. The file is "fLaC"
// followed by each record as a block, its 24-bit length that of its body.
#include <cstdint>
#include <string>

#include "FlacReader.h"
#include "InputFile.h"
#include "ReadSoundTags.h"

namespace {
struct Chain {
    std::string file = "fLaC";
    bool holdsComments = false;  // a VORBIS_COMMENT block comes before the chain's end
};

Chain chainOf(const std::uint8_t* data, std::size_t size) {
    Chain chain;
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t header = data[pos++];
        std::size_t length = 0;
        for (int i = 0; i < 2 && pos < size; ++i) length = length << 8 | data[pos++];
        if (length > size - pos) length = size - pos;
        chain.file += static_cast<char>(header);
        chain.file += '\0';
        chain.file += static_cast<char>(length >> 8);
        chain.file += static_cast<char>(length & 0xFF);
        chain.file.append(reinterpret_cast<const char*>(data + pos), length);
        pos += length;
        if ((header & 0x7F) == 4) chain.holdsComments = true;
        if ((header & 0x80) != 0) break;
    }
    chain.file.append(reinterpret_cast<const char*>(data + pos), size - pos);
    return chain;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Chain chain = chainOf(data, size);
    InputFile file(reinterpret_cast<const std::uint8_t*>(chain.file.data()), chain.file.size());
    TagList list;
    const ReadOutcome outcome = readTagsWith<FlacReader>(file.path(), list);
    if (outcome.readWhole() && outcome.entries != list.size()) __builtin_trap();
    // A file whose chain holds a comment block is never read whole as one without.
    if (chain.holdsComments && outcome.readWhole() && !outcome.vendor) __builtin_trap();
    return 0;
}
