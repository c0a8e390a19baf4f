// The FLAC metadata walk on any file.
#include "FlacStream.h"
#include "MemoryFile.h"
#include "ReadSoundTags.h"

// Reads tags from the input bytes through a file path, trapping when the counts disagree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFile file(data, size);
    TagList list;
    const ReadOutcome outcome = ReadTagsWith<TFlacStream>(file.Path(), list);
    // Reads that stop short skip the count check.
    if (outcome.ReadWhole() && outcome.entries != list.size()) __builtin_trap();
    return 0;
}
