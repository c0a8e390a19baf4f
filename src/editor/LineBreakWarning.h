#pragma once

#include <QString>

#include "TagList.h"

// The question asked before a patch is written from entries that hold a line break
// (each would become several lines of the patch), naming the first few entries' fields;
// empty when no entry holds one.
QString lineBreakWarning(const TagList& tags);
