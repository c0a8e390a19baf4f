#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ReadOutcome.h"
#include "SoundFile.h"

// How many bytes come before a format's signature (tags some programs put in front).
using FrontSkipper = std::uint64_t (*)(SoundFile& file);

// What a reader knows of its files before opening one.
struct FileKind {
    std::string_view signature;     // the bytes that start every such file
    ReadProblem::Kind notThisKind;  // what a file without them is not (NotOgg)
    std::size_t firstRead;          // enough for the headers and comments of most such files
    FrontSkipper skipFront = nullptr;
};

// Opens path into file and checks that the kind's signature starts it, after what
// skipFront passes over. Returns the offset just past the signature; otherwise none,
// with outcome saying why: the system's reason, notThisKind, or a read that failed
// (IoFailed).
std::optional<std::uint64_t> openSigned(SoundFile& file, const std::string& path,
                                        const FileKind& kind, ReadOutcome& outcome);
