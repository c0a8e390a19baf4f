// A patch read back from any bytes: what is read whole is written back byte for byte.
#include "InputFile.h"
#include "LineFile.h"
#include "PatchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputFile file(data, size);
    PatchFile patch;
    if (!patch.read(file.path())) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (joinLines(patch.entries()) != bytes) __builtin_trap();
    return 0;
}
