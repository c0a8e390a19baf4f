#include "JsonReport.h"

#include <nlohmann/json.hpp>

#include "Base64.h"
#include "SeparatorSplit.h"
#include "Utf8.h"

namespace {
// Keys stay in the order written, so every record reads file, status, reason, ...
using Json = nlohmann::ordered_json;

const char* statusName(ReadStatus status) {
    switch (status) {
        case ReadStatus::Read:
            return "read";
        case ReadStatus::CannotOpen:
        case ReadStatus::IoFailed:
            return "cannot-open";
        case ReadStatus::WrongSignature:
            return "not-ogg-or-flac";
        case ReadStatus::NoCommentBlock:
            return "no-comment-block";
        case ReadStatus::Damaged:
            return "damaged";
        case ReadStatus::Truncated:
            return "truncated";
    }
    return "damaged";
}

// The JSON library refuses strings that are not UTF-8, so such text goes in shown
// with U+FFFD, and its bytes whole beside it.
void putText(Json& record, const std::string& key, const std::string& text) {
    if (isValidUtf8(text)) {
        record[key] = text;
        return;
    }
    record[key] = toValidUtf8(text);
    record[key + "_base64"] = toBase64(text);
}

}  // namespace

Json jsonEntryOf(std::string_view entry) {
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (!halves || !isValidUtf8(entry)) return Json::object({{"raw_base64", toBase64(entry)}});
    return Json::object(
        {{"name", std::string(halves->name)}, {"value", std::string(halves->value)}});
}

void printJsonRecord(StdoutBuffer& out, const std::string& file, const ReadOutcome& outcome,
                     const CommentEntries& entries) {
    Json record = Json::object();
    putText(record, "file", file);
    record["status"] = statusName(outcome.status);
    if (outcome.readWhole()) {
        record["reason"] = nullptr;
        if (outcome.vendor)
            putText(record, "vendor", *outcome.vendor);
        else
            record["vendor"] = nullptr;
    } else {
        record["reason"] = toValidUtf8(outcome.describe());
        record["vendor"] = nullptr;
    }
    // The record's members but the last, then the entries array written entry by entry
    // as the library would have written it whole.
    std::string text = record.dump();
    text.back() = ',';
    text += "\"entries\":[";
    out.print(text);
    if (outcome.readWhole()) {
        bool first = true;
        for (const std::string_view entry : entries) {
            if (!first) out.print(",");
            out.print(jsonEntryOf(entry).dump());
            first = false;
        }
    }
    out.print("]}\n");
}
