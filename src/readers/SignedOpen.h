#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ReadOutcome.h"
#include "SoundFile.h"

// How many bytes come before a format's signature (tags some programs put in front).
using FrontSkipper = std::uint64_t (*)(SoundFile& file);

// Opens path into file and checks that signature starts it, after what skipFront passes
// over. Returns the offset just past the signature; otherwise none, with outcome saying
// why: the system's reason, or notThisKind ("not an Ogg file").
std::optional<std::uint64_t> openSigned(SoundFile& file, const std::string& path,
                                        std::string_view signature, const char* notThisKind,
                                        ReadOutcome& outcome, FrontSkipper skipFront = nullptr);
