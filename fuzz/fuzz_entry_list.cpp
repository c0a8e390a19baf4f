// The entry list decoder on any bytes: what it accepts encodes back to the same bytes.
#include <cstdint>
#include <string_view>

#include "EntryListCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const EntryListDecode decoded = decodeEntryList(bytes);
    if (!decoded.ok()) {
        if (!decoded.entries.empty()) __builtin_trap();
        return 0;
    }
    const auto encoded = encodeEntryList(decoded.entries);
    if (!encoded || *encoded != bytes) __builtin_trap();
    return 0;
}
