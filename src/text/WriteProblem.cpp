/*
 * Words a WriteProblem in English: text() puts the file's name before the reason that reason()
 * picks by kind.
 */
#include "WriteProblem.h"

#include <cerrno>
#include <system_error>

std::string WriteProblem::reason() const {
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::SoundFile:
            // The sound file is named in brackets only where it differs from file, as when file is
            // a link to it.
            return sound.describeSign() + (sound.file == file ? "" : " (" + sound.file + ")") +
                   ", and sound files are never written";
        case Kind::IsDirectory:
            return std::generic_category().message(EISDIR);
        case Kind::NotRegularFile:
            return "not a regular file";
        case Kind::AccessDenied:
            return "File access denied";
        case Kind::SystemError:
            return std::generic_category().message(error);
    }
    return {};
}

std::string WriteProblem::text() const { return "Cannot write " + file + ": " + reason(); }
