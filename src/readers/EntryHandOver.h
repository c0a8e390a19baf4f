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

// Offers the largest string of a list that is being dropped to the buffers the readers
// reuse, so that a caller reading file after file hands its memory back.
void recycleEntries(TagList& list);
