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
        // A device that gives bytes without end is no sound file: say what it is.
        outcome = file.isRegular() ? ReadOutcome{ReadStatus::WrongSignature, 0, notThisKind}
                                   : ReadOutcome{ReadStatus::CannotOpen, 0, "not a regular file"};
        return std::nullopt;
    }
    outcome = {};
    return offset + signature.size();
}
