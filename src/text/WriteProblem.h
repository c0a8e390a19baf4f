#pragma once

#include <string>

#include "PatchTarget.h"

// Why a file was not written, and which. text() words it in English, for the
// command-line tool; a window words it in its own language from the same fields.
struct WriteProblem {
    enum class Kind {
        None,
        SoundFile,       // sound: what makes it one, and the file a link points to
        IsDirectory,     // a folder has the name
        NotRegularFile,  // a device, FIFO or socket has the name
        AccessDenied,    // the user may not write the file, or replace it in its folder
        SystemError,     // error: the system's errno
    };

    Kind kind = Kind::None;
    std::string file;  // as the caller named it
    int error = 0;
    PatchTarget sound = {};

    // "Cannot write NAME: File access denied".
    std::string text() const;
    // The reason alone: "File access denied".
    std::string reason() const;
};
