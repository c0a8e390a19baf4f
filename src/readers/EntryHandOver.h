#pragma once

#include <span>
#include <string>
#include <string_view>

#include "TagList.h"

// Replaces list with the entries that views point to, in order. Each is copied once,
// except, when the views lie inside storage, a large entry that makes up most of it:
// that one takes storage itself, so a huge value is never held twice, and storage is
// left with the string it replaced.
void handOverEntries(std::span<const std::string_view> views, std::string* storage, TagList& list);

// Keeps the memory of a list that is being dropped for the next lists and buffers, so
// that a caller reading file after file into one list hands its memory back: its
// largest string may become a packet or block buffer, the others entries again.
void recycleEntries(TagList& list);
