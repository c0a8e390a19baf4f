#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "TagList.h"

// Entries where they lie in a comment block: count entries from the start of bytes, each
// a 32-bit little-endian length and that many bytes, all checked to be there; largest is
// the longest of them. Walking the block again costs less than a list of views, whose
// memory a long list would have to fault in first.
struct EntryRun {
    std::span<const std::uint8_t> bytes;
    std::size_t count = 0;
    std::string_view largest;
};

// Replaces list with the entries of run, in order. Each is copied once, except, when
// run lies inside storage, a large entry that makes up most of it: that one takes
// storage itself, so a huge value is never held twice, and storage is left with the
// string it replaced.
void handOverEntries(const EntryRun& run, std::string* storage, TagList& list);

// Empties list, keeping its memory for the readers' next lists and buffers: its largest
// string may become a packet or block buffer, the others entries again. A caller that
// reads file after file calls it when done with each list, so that no two files' big
// values are ever held at once and the next file finds its memory in place.
void recycleEntries(TagList& list);
