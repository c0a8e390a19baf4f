#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "IoProblem.h"
#include "ReadProblem.h"

enum class ReadStatus {
    Read,            // the whole comment list was read
    CannotOpen,      // missing, unreadable, or not a regular file
    WrongSignature,  // not an Ogg / not a FLAC file
    NoCommentBlock,  // the file is of the right kind but holds no comment block
    Damaged,         // the structure contradicts itself (bad length, checksum, sequence)
    Truncated,       // the file ends inside the metadata
    // The file opened, but the system refused a read, look or close of it: io says why.
    // The command-line tool counts such a file among those it cannot open; the editor
    // shows the reason in a box of its own.
    IoFailed,
};

// What one load of a sound file's tags came to.
struct ReadOutcome {
    ReadOutcome() = default;
    // The outcome of a read that found no vendor string, or never got to it.
    ReadOutcome(ReadStatus status, std::size_t entries, ReadProblem problem)
        : status(status), entries(entries), detail(problem.text()), problem(std::move(problem)) {}
    ReadOutcome(ReadStatus status, std::size_t entries, ReadProblem::Kind kind)
        : ReadOutcome(status, entries, ReadProblem{.kind = kind}) {}
    // A read the system refused (IoFailed: "File not found").
    explicit ReadOutcome(IoProblem failure)
        : status(ReadStatus::IoFailed), detail(failure.text()), io(std::move(failure)) {}

    ReadStatus status = ReadStatus::Read;
    std::size_t entries = 0;      // entries placed in the list
    std::string detail;           // the reason, and where, for anything but Read, in English
    ReadProblem problem;          // the same, for wording it in another language
    std::optional<IoProblem> io;  // IoFailed's reason, for the same
    // The comment block's vendor string, once read whole; none for a file read whole
    // that holds no comment block (a FLAC file may leave it out).
    std::optional<std::string> vendor;
    // What tells the recording from another, read on the way to the comments: for FLAC
    // its STREAMINFO's total samples and MD5 of the audio, for Ogg the codec stream's
    // serial number and identification header. Empty when the read did not get to it.
    // Editing tags changes neither.
    std::string audioIdentity;

    bool readWhole() const { return status == ReadStatus::Read; }
    // One line for a status bar or an error message: "read 3 entries", "truncated: ...".
    std::string describe() const;
};

// " at byte N", where a message says what was found at offset N of the file.
std::string atByte(std::uint64_t offset);
