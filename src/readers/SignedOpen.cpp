#include "SignedOpen.h"

#include "ByteOrder.h"

std::optional<std::uint64_t> openSigned(SoundFile& file, const std::string& path,
                                        std::string_view signature, const char* notThisKind,
                                        ReadOutcome& outcome, FrontSkipper skipFront) {
    std::string reason;
    if (!file.open(path, reason)) {
        outcome = {ReadStatus::CannotOpen, 0, reason};
        return std::nullopt;
    }
    const std::uint64_t offset = skipFront ? skipFront(file) : 0;
    if (!startsWith(file.peek(offset, signature.size()), signature)) {
        outcome = {ReadStatus::WrongSignature, 0, notThisKind};
        return std::nullopt;
    }
    outcome = {};
    return offset + signature.size();
}
