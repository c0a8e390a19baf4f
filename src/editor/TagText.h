#pragma once

#include <QString>
#include <string>
#include <string_view>

// How an entry's bytes become table text. One rule holds for the whole entry, so that
// its name, its value, a shortened cell and the cell's editor all agree.
enum class TagEncoding { Utf8, Latin1 };

// Utf8 when bytes are valid UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// past U+10FFFF); otherwise Latin-1, a character a byte, so that no entry ever shows as
// empty and is erased by an edit.
TagEncoding tagEncodingOf(std::string_view bytes);

// bytes as text in that encoding; a byte-order mark is kept as a character.
QString decodeTagText(std::string_view bytes, TagEncoding encoding);
// bytes as text in the encoding they call for.
QString decodeTagText(std::string_view bytes);

// Table text as entry bytes: UTF-8, a surrogate pair as one four-byte sequence and a
// lone surrogate as U+FFFD.
std::string encodeTagText(const QString& text);
