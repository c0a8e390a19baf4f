#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TagList.h"

// The journal of unsaved changes as bytes and back. Every number is little-endian:
//
//   "VLJN", u32 format (1)
//   i64 last update, milliseconds since 1970 UTC
//   u32 length + bytes: the sound file's canonical path, as the file system's bytes
//   u32 length + bytes: the sound id, empty when there is none
//   the list as loaded: u32 entries, u64 length and 32-byte SHA-256 of its entry list
//   the sound file when it was loaded: u64 size, i64 modification time (ms since 1970)
//   u64 length + bytes: the list as it stands, an entry list (EntryListCodec)
//   32-byte SHA-256 of every byte before it
//
// The mark, the format number and the closing checksum stay where they are in every
// format, so that a journal of a newer format is told from a damaged one.

using Sha256 = std::array<std::uint8_t, 32>;

// What tells a list from another: its number of entries, and the length and SHA-256 of
// its entry list.
struct ListIdentity {
    std::uint32_t entries = 0;
    std::uint64_t bytes = 0;
    Sha256 sha256{};

    bool operator==(const ListIdentity&) const = default;
};

ListIdentity identityOf(std::span<const std::string_view> entries);

// A sound file as it was when its list was loaded.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedMs = 0;

    bool operator==(const FileStamp&) const = default;
};

// Whose journal it is and what its list started from.
struct JournalHeader {
    std::int64_t updatedMs = 0;
    std::string soundPath;
    std::string soundId;
    ListIdentity loaded;
    FileStamp file;

    bool operator==(const JournalHeader&) const = default;
};

constexpr std::uint32_t kJournalFormat = 1;

// The journal's bytes; none when the list does not fit an entry list (an entry or the
// number of entries past four bytes) or a name does not fit its length.
std::optional<std::string> encodeJournal(const JournalHeader& header,
                                         std::span<const std::string_view> entries);

struct JournalDecode {
    enum class Problem {
        None,
        Damaged,  // not a journal, cut short, or its checksum does not match
        Newer,    // written in a format this version does not know
    };
    JournalHeader header;
    TagList entries;
    Problem problem = Problem::None;
    // What is wrong, with the byte where it was found; empty when nothing is.
    std::string detail;

    bool ok() const { return problem == Problem::None; }
};

// The journal bytes hold. Nothing is taken from bytes whose checksum does not match, and
// nothing is allocated before the bytes it stands for are known to be there.
JournalDecode decodeJournal(std::string_view bytes);
