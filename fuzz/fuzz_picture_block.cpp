// The picture codec on any bytes, taken both as a block and as the base64 value of a
// METADATA_BLOCK_PICTURE entry: a block it accepts encodes back to the same bytes, base64
// it accepts encodes back to text of the same length that decodes the same (the bits past
// the last byte being the only freedom), and what it refuses leaves nothing behind.
#include <cstdint>
#include <string>
#include <string_view>

#include "Base64.h"
#include "PictureBlockCodec.h"

namespace {
void checkBlock(std::string_view bytes) {
    const PictureBlockDecode decoded = decodePictureBlock(bytes);
    if (!decoded.ok()) {
        if (!(decoded.picture == PictureBlockView{})) __builtin_trap();
        const bool after = decoded.fault == PictureBlockFault::BytesAfterData;
        if (after != (decoded.bytesAfterData != 0) || decoded.bytesAfterData > bytes.size())
            __builtin_trap();
        return;
    }
    const auto encoded = encodePictureBlock(decoded.picture);
    if (!encoded || *encoded != bytes) __builtin_trap();
}

void checkValue(std::string_view text) {
    const Base64Decode decoded = fromBase64(text);
    if (!decoded.ok()) {
        if (!decoded.bytes.empty() || decoded.position > text.size()) __builtin_trap();
        return;
    }
    const std::string again = toBase64(decoded.bytes);
    if (again.size() != text.size() || fromBase64(again).bytes != decoded.bytes) __builtin_trap();
    checkBlock(decoded.bytes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkBlock(bytes);
    checkValue(bytes);
    return 0;
}
