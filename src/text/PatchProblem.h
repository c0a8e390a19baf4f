#pragma once

#include <cstdint>
#include <string>

// Why a patch was not read whole, and where. text() words it in English, for the
// command-line tool; a window words it in its own language from the same fields.
struct PatchProblem {
    enum class Kind {
        None,
        NameHoldsNul,
        CannotOpen,  // error: the system's errno
        IsDirectory,
        NotRegularFile,
        TooLarge,     // number: the cap in MiB
        CannotRead,   // error
        LastLineOpen  // entry: the entry the file ends in, from 1; at: where it starts
    };

    Kind kind = Kind::None;
    int error = 0;
    std::uint64_t number = 0;
    std::uint64_t entry = 0;
    std::uint64_t at = 0;

    // The sentence, in English: "truncated: entry 3 at byte 40 does not end in CR LF".
    std::string text() const;
};
