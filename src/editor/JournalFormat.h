#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ListMerge.h"
#include "TagList.h"

// The journal of unsaved changes as bytes and back. Every number is little-endian:
//
//   "VLJN", u32 format (2)
//   i64 last update, milliseconds since 1970 UTC
//   u32 length + bytes: the sound file's canonical path, as the file system's bytes
//   u32 length + bytes: the sound id, empty when there is none
//   the sound file when it was loaded: u64 size, i64 modification time (ms since 1970)
//   u32 length + bytes: the audio's identity as the reader gave it, empty when unknown
//   u64 length + bytes: the list as loaded, an entry list (EntryListCodec)
//   u64 length + bytes: the list as it stands, an entry list
//   u32 conflicts, each: u8 sides (1: the file's version follows, 2: the user's follows),
//       u64 where in the list as it stands, then each side there as u32 length + bytes
//   32-byte SHA-256 of every byte before it
//
// Format 1, still read, kept only the list as loaded's identity where format 2 keeps the
// list: u32 entries, u64 length and 32-byte SHA-256 of its entry list, after the sound id;
// then the file's size and time, and the list as it stands. It had no audio's identity and
// no conflicts.
//
// The mark, the format number and the closing checksum stay where they are in every
// format, so that a journal of a newer format is told from a damaged one.

using Sha256 = std::array<std::uint8_t, 32>;

// What tells a list from another: its number of entries, and the length and SHA-256 of
// its entry list. Format 1 journals name their list as loaded by it.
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

// Whose journal it is and what its file was.
struct JournalHeader {
    std::int64_t updatedMs = 0;
    std::string soundPath;
    std::string soundId;
    FileStamp file;
    std::string audioIdentity;

    bool operator==(const JournalHeader&) const = default;
};

constexpr std::uint32_t kJournalFormat = 2;

// What a journal holds besides its header: the list as loaded, the list as it stands, and
// the entries a merge left in conflict, the user's version of each kept.
struct JournalLists {
    std::span<const std::string_view> loaded;
    std::span<const std::string_view> entries;
    std::span<const ListMerge::Conflict> conflicts;
};

// The journal's bytes; none when a list does not fit an entry list (an entry or the
// number of entries past four bytes) or a name does not fit its length.
std::optional<std::string> encodeJournal(const JournalHeader& header, const JournalLists& lists);

struct JournalDecode {
    enum class Problem {
        None,
        Damaged,  // not a journal, cut short, or its checksum does not match
        Newer,    // written in a format this version does not know
    };
    std::uint32_t format = kJournalFormat;
    JournalHeader header;
    // The list as loaded; none in a format 1 journal, which kept only loadedIdentity.
    std::optional<TagList> loaded;
    ListIdentity loadedIdentity;
    TagList entries;
    std::vector<ListMerge::Conflict> conflicts;
    Problem problem = Problem::None;
    // What is wrong, with the byte where it was found; empty when nothing is.
    std::string detail;

    bool ok() const { return problem == Problem::None; }
};

// The journal bytes hold. Nothing is taken from bytes whose checksum does not match, and
// nothing is allocated before the bytes it stands for are known to be there.
JournalDecode decodeJournal(std::string_view bytes);
