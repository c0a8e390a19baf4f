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

// Empties list, keeping its memory for the readers' next lists and buffers: its largest
// string may become a packet or block buffer, the others entries again. A caller that
// reads file after file calls it when done with each list, so that no two files' big
// values are ever held at once and the next file finds its memory in place.
void recycleEntries(TagList& list);
