// The Ogg page walk and comment packet reassembly on any file.
#include "MemoryFile.h"
#include "OggStream.h"
#include "ReadSoundTags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFile file(data, size);
    TagList list;
    const ReadOutcome outcome = ReadTagsWith<TOggStream>(file.Path(), list);
    if (outcome.ReadWhole() && outcome.entries != list.size()) __builtin_trap();
    return 0;
}
