/*
 * Words an outcome as one line: the status picks the prefix, and detail, filled from the problem's
 * or the system failure's text(), gives the reason.
 */
#include "ReadOutcome.h"

std::string ReadOutcome::describe() const {
    switch (status) {
        case ReadStatus::Read:
            return "read " + std::to_string(entries) + (entries == 1 ? " entry" : " entries");
        case ReadStatus::CannotOpen:
            return "cannot open: " + detail;
        case ReadStatus::WrongSignature:
        case ReadStatus::IoFailed:
            return detail;
        case ReadStatus::NoCommentBlock:
            return detail.empty() ? "no comment block" : "no comment block: " + detail;
        case ReadStatus::Damaged:
            return "damaged: " + detail;
        case ReadStatus::Truncated:
            return "truncated: " + detail;
    }
    // Reached only by a value outside the enumeration, as each status returns above.
    return detail;
}

std::string atByte(std::uint64_t offset) { return " at byte " + std::to_string(offset); }
