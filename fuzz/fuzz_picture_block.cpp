// The picture block decoder on any bytes: what it accepts encodes back to the same bytes,
// and what it refuses leaves nothing behind.
#include <cstdint>
#include <string_view>

#include "PictureBlockCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PictureBlockDecode decoded = decodePictureBlock(bytes);
    if (!decoded.ok()) {
        if (!(decoded.picture == PictureBlockView{})) __builtin_trap();
        const bool after = decoded.fault == PictureBlockFault::BytesAfterData;
        if (after != (decoded.bytesAfterData != 0) || decoded.bytesAfterData > size)
            __builtin_trap();
        return 0;
    }
    const auto encoded = encodePictureBlock(decoded.picture);
    if (!encoded || *encoded != bytes) __builtin_trap();
    return 0;
}
