#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "CommentEntries.h"
#include "ReadOutcome.h"
#include "StdoutBuffer.h"

// Prints one JSON Lines record of a file's read, line feed included: file, status,
// reason, vendor and entries. Each entry is a name and value split at the first "=", or
// its bytes in base64 ("raw_base64") when it has no "=" or is not UTF-8, so the patch can
// be rebuilt byte for byte. A file name or vendor that is not UTF-8 is shown with U+FFFD
// in place of its stray bytes and also given whole in "file_base64" or "vendor_base64".
// A list not read whole has no vendor and no entries, as it has no patch. The entries go
// out one by one, so a list of any length costs no more memory than its longest entry.
void printJsonRecord(StdoutBuffer& out, const std::string& file, const ReadOutcome& outcome,
                     const CommentEntries& entries);

// An entry as a record's entries array gives it: {"name", "value"} split at the first
// "=", or {"raw_base64"} for an entry without "=" or that is not UTF-8.
nlohmann::ordered_json jsonEntryOf(std::string_view entry);
