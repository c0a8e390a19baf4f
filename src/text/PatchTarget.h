#pragma once

#include <string>

// What writing a patch to a chosen name would replace. A symbolic link is judged by the
// file it points to, which is the file a write through it replaces.
struct PatchTarget {
    enum class Kind {
        Nothing,    // no file of that name: a new patch
        Patch,      // a file named NAME.tag.txt, whatever it holds: replaced silently
        OtherFile,  // any other existing file: replaced only when the user agrees
        SoundFile,  // never written
        NotAFile,   // a folder, device or FIFO: the writer refuses it and says why
    };
    // Why a sound file is one.
    enum class SoundSign {
        None,
        Extension,  // its name ends in .ogg, .oga, .opus, .spx or .flac, in any case
        Ogg,        // it starts with "OggS"
        Flac,       // it starts with "fLaC"
        Id3,        // it starts with "ID3", as a FLAC or MP3 file may
    };

    Kind kind = Kind::Nothing;
    SoundSign sign = SoundSign::None;
    // The file a link points to, or the name itself.
    std::string file;

    // "sound file name" and the like, for messages that have no translation.
    std::string describeSign() const;
};

// Judges fileName, and the file it points to when it is a symbolic link.
PatchTarget patchTargetOf(const std::string& fileName);
