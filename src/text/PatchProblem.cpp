/*
 * Words a problem as an English sentence, using only the fields that its kind fills in.
 */
#include "PatchProblem.h"

#include <cstring>

namespace {
std::string systemText(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text and may leave buffer unused, so its result is what gets
    // copied, before buffer goes.
    return ::strerror_r(error, buffer, sizeof buffer);
}
}  // namespace

std::string PatchProblem::text() const {
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::NameHoldsNul:
            return "cannot open: the name holds a NUL byte";
        case Kind::CannotOpen:
            return "cannot open: " + systemText(error);
        case Kind::IsDirectory:
            return "cannot open: is a directory";
        case Kind::NotRegularFile:
            return "cannot open: not a regular file";
        case Kind::TooLarge:
            return "larger than " + std::to_string(number) +
                   " MiB, more than a sound file's comments make";
        case Kind::CannotRead:
            return "cannot read: " + systemText(error);
        case Kind::LastLineOpen:
            return "truncated: entry " + std::to_string(entry) + " at byte " + std::to_string(at) +
                   " does not end in CR LF";
    }
    // Reached only with a kind outside the enumeration, as every named one returns above.
    return {};
}
