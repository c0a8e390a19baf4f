#pragma once

#include <string>

// A read, look or close of an open sound file that the system refused: what it comes to
// for the user, the errno, and the file. text() words it in English, for the command-line
// tool and standard error; a window words it in its own language from the same fields.
struct IoProblem {
    enum class Kind {
        FileNotFound,      // ENOENT
        InvalidFilename,   // ENAMETOOLONG
        TooManyOpenFiles,  // EMFILE, ENFILE
        AccessDenied,      // EACCES, EPERM, EROFS
        DiskFull,          // ENOSPC, EFBIG, EDQUOT
        Other,             // any other errno, named by its number
    };

    Kind kind = Kind::Other;
    int error = 0;
    std::string path;

    static IoProblem fromErrno(int error, std::string path);

    // "File not found", "Disk full", "I/O error 5" ...
    std::string text() const;
};
