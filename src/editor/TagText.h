#pragma once

#include <QString>
#include <string>
#include <string_view>

// Entry bytes as table text: valid UTF-8 decodes as such (a byte-order mark included);
// anything else decodes as Latin-1, a character a byte, so that no entry ever shows
// as empty and is erased by an edit.
QString decodeTagText(std::string_view bytes);

// Table text as entry bytes: UTF-8, a surrogate pair as one four-byte sequence and a
// lone surrogate as U+FFFD.
std::string encodeTagText(const QString& text);
