// The "name=value" split on any bytes: the halves put back together are the entry, the
// name holds no "=", and the trimmed split and the split at every "=" agree with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SeparatorSplit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const std::optional<EntryHalves> halves = splitEntry(entry);
    const auto [name, value] = splitPair("=", entry);
    if (halves) {
        if (halves->name.find('=') != std::string_view::npos) __builtin_trap();
        std::string joined(halves->name);
        joined += '=';
        joined += halves->value;
        if (joined != entry) __builtin_trap();
        if (name != trim(halves->name) || value != trim(halves->value)) __builtin_trap();
    } else {
        if (entry.find('=') != std::string_view::npos) __builtin_trap();
        if (name != trim(entry) || !value.empty()) __builtin_trap();
    }

    std::vector<std::string> pieces;
    splitBySeparator("=", entry, pieces);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += '=';
        joined += pieces[i];
    }
    if (joined != entry) __builtin_trap();
    return 0;
}
