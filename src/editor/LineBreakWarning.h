#pragma once

#include <QString>
#include <span>
#include <string_view>

// The question asked before a patch is written from entries that hold a line break
// (each would become several lines of the patch), naming the first few entries' fields;
// empty when no entry holds one.
QString lineBreakWarning(std::span<const std::string_view> tags);
