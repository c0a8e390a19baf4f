/*
 * Opens a file, steps over what skipFront counts and compares the bytes there with the signature;
 * outcome is set on every path, and reset on success.
 */
#include "SignedOpen.h"

#include "ByteOrder.h"

std::optional<std::uint64_t> openSigned(SoundFile& file, const std::string& path,
                                        const FileKind& kind, ReadOutcome& outcome) {
    ReadProblem reason;
    if (!file.open(path, kind.firstRead, reason)) {
        // With failure() set, open() left reason untouched, so the failure itself is reported.
        outcome = file.failure() ? ReadOutcome(*file.failure())
                                 : ReadOutcome(ReadStatus::CannotOpen, 0, reason);
        return std::nullopt;
    }
    const std::uint64_t offset = kind.skipFront ? kind.skipFront(file) : 0;
    const bool hasSignature = startsWith(file.peek(offset, kind.signature.size()), kind.signature);
    // Comes before the signature's verdict: a failed read shortens the peek and would pass for a
    // wrong signature.
    if (file.failure()) {
        outcome = ReadOutcome(*file.failure());
        return std::nullopt;
    }
    if (!hasSignature) {
        // Bytes from a device such as /dev/zero are refused for what it is, not as the
        // wrong kind of sound file.
        outcome = file.isRegular()
                      ? ReadOutcome{ReadStatus::WrongSignature, 0, kind.notThisKind}
                      : ReadOutcome{ReadStatus::CannotOpen, 0, ReadProblem::Kind::NotRegularFile};
        return std::nullopt;
    }
    outcome = {};
    return offset + kind.signature.size();
}
