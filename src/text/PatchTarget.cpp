/*
 * Judges what a write to a chosen name would hit. The name is first resolved through a symbolic
 * link, then tested by its extension, by the type of file on disk, by the patch ending and last by
 * its first bytes. The first test that settles the matter returns, so their order counts: a name
 * with a sound extension is a sound file even when nothing exists there.
 */
#include "PatchTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "FileNames.h"
#include "SoundFileNames.h"

namespace {
bool hasSoundExtension(std::string_view path) {
    return soundFormatOf(path) != SoundFormat::Unknown;
}

// Only the first bytes are read, without waiting on anything that is not a plain file.
PatchTarget::SoundSign signatureOf(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // A file that cannot be opened shows no sign, so patchTargetOf calls it OtherFile.
    if (fd < 0) return PatchTarget::SoundSign::None;
    char head[4] = {};
    ssize_t got = 0;
    do {
        got = ::read(fd, head, sizeof head);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    // A failed read or an empty file gives an empty view, which matches no signature.
    const std::string_view start(head, got > 0 ? static_cast<std::size_t>(got) : 0);
    if (start.starts_with("OggS")) return PatchTarget::SoundSign::Ogg;
    if (start.starts_with("fLaC")) return PatchTarget::SoundSign::Flac;
    if (start.starts_with("ID3")) return PatchTarget::SoundSign::Id3;
    return PatchTarget::SoundSign::None;
}
}  // namespace

std::string PatchTarget::describeSign() const {
    switch (sign) {
        case SoundSign::None:
            return {};
        case SoundSign::Extension:
            return "its name is that of a sound file";
        case SoundSign::Ogg:
            return "it is an Ogg sound file";
        case SoundSign::Flac:
            return "it is a FLAC sound file";
        case SoundSign::Id3:
            return "it starts with an ID3 tag, as sound files do";
    }
    return {};
}

PatchTarget patchTargetOf(const std::string& fileName) {
    PatchTarget target;
    target.file = fileName;
    struct stat st {};
    const bool exists = ::lstat(fileName.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(fileName.c_str(), resolved) != nullptr) {
            target.file = resolved;
        } else {
            // A link to nothing yet: the write would create the file it names.
            std::array<char, PATH_MAX> link{};
            // readlink adds no NUL at the end, so the count it returns sets the length.
            const ssize_t size = ::readlink(fileName.c_str(), link.data(), link.size() - 1);
            if (size > 0) target.file.assign(link.data(), static_cast<std::size_t>(size));
        }
    }
    // Either name is enough: a link "a.ogg" to "data" and a link "notes" to "a.ogg" both count as
    // sound files.
    if (hasSoundExtension(fileName) || hasSoundExtension(target.file)) {
        target.kind = PatchTarget::Kind::SoundFile;
        target.sign = PatchTarget::SoundSign::Extension;
        return target;
    }
    // The kind is still its default here, Nothing.
    if (::stat(target.file.c_str(), &st) != 0) return target;
    if (!S_ISREG(st.st_mode)) {
        target.kind = PatchTarget::Kind::NotAFile;
        return target;
    }
    if (fileNameOf(target.file).ends_with(".tag.txt")) {
        target.kind = PatchTarget::Kind::Patch;
        return target;
    }
    target.sign = signatureOf(target.file);
    target.kind = target.sign == PatchTarget::SoundSign::None ? PatchTarget::Kind::OtherFile
                                                              : PatchTarget::Kind::SoundFile;
    return target;
}
