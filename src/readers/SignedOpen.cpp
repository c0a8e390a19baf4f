#include "SignedOpen.h"

#include "ByteOrder.h"

std::optional<std::uint64_t> openSigned(SoundFile& file, const std::string& path,
                                        const FileKind& kind, ReadOutcome& outcome) {
    std::string reason;
    if (!file.open(path, kind.firstRead, reason)) {
        outcome = {ReadStatus::CannotOpen, 0, reason};
        return std::nullopt;
    }
    const std::uint64_t offset = kind.skipFront ? kind.skipFront(file) : 0;
    if (!startsWith(file.peek(offset, kind.signature.size()), kind.signature)) {
        // A device that gives bytes without end is no sound file: say what it is.
        outcome = file.isRegular() ? ReadOutcome{ReadStatus::WrongSignature, 0, kind.notThisKind}
                                   : ReadOutcome{ReadStatus::CannotOpen, 0, "not a regular file"};
        return std::nullopt;
    }
    outcome = {};
    return offset + kind.signature.size();
}
