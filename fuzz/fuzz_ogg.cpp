// The Ogg page walk and comment packet reassembly on any file.
#include "InputFile.h"
#include "OggReader.h"
#include "ReadSoundTags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputFile file(data, size);
    TagList list;
    const ReadOutcome outcome = readTagsWith<OggReader>(file.path(), list);
    if (outcome.readWhole() && outcome.entries != list.size()) __builtin_trap();
    return 0;
}
