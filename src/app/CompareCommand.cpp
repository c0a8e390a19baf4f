#include "CompareCommand.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Base64.h"
#include "CommentEntries.h"
#include "JsonReport.h"
#include "ListComparison.h"
#include "PatchFile.h"
#include "ReadSoundTags.h"
#include "StdoutBuffer.h"
#include "Utf8.h"

namespace {
constexpr int kEqual = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

constexpr std::string_view kBase64Mark = "base64:";

constexpr const char* kUsage =
    "Usage: velmora-tags --compare [-q | --json] A B\n"
    "Compares the comment lists of A and B, each a sound file or a patch (NAME.tag.txt),\n"
    "entry by entry; prints one line a difference (see velmora-tags(1)).\n"
    "Exit status: 0 when they are equal, 1 when they differ, 2 when either cannot be read\n"
    "whole or for a usage error.\n";

using Entries = std::span<const std::string_view>;
using Kind = ListComparison::Kind;

struct CompareOptions {
    bool quiet = false;
    bool json = false;
    std::vector<std::string> files;
};

int usageError(const std::string& why) {
    std::fprintf(stderr, "velmora-tags: %s\n%s", why.c_str(), kUsage);
    return kTrouble;
}

// "velmora-tags: FILE: reason" on standard error, the name's bytes as given.
void report(const std::string& file, const std::string& reason) {
    std::fputs("velmora-tags: ", stderr);
    std::fwrite(file.data(), 1, file.size(), stderr);
    std::fprintf(stderr, ": %s\n", reason.c_str());
}

// The comment list of one file, its entries left in the bytes read.
class FileList {
public:
    FileList() = default;
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // Reads a patch by its name, anything else with the reader of its sound format;
    // false, with reason(), unless the list was read whole.
    bool read(const std::string& file) {
        if (isPatchFileName(file)) {
            if (!patch_.read(file)) {
                reason_ = patch_.problem().text();
                return false;
            }
            views_.assign(patch_.entries().begin(), patch_.entries().end());
            return true;
        }
        const SoundFormat format = soundFormatOf(file);
        if (format == SoundFormat::Unknown) {
            reason_ = "not an Ogg, FLAC or patch (.tag.txt) file name";
            return false;
        }
        ReadOutcome outcome = readSoundComments(format, file, sound_);
        // A read that fails part way counts as cannot-open, as for any read.
        if (outcome.status == ReadStatus::IoFailed) outcome.status = ReadStatus::CannotOpen;
        if (!outcome.readWhole()) {
            reason_ = outcome.describe();
            return false;
        }
        views_.assign(sound_.begin(), sound_.end());
        return true;
    }
    Entries entries() const { return views_; }
    const std::string& reason() const { return reason_; }

private:
    CommentEntries sound_;
    PatchFile patch_;
    std::vector<std::string_view> views_;
    std::string reason_;
};

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Same:
            return "same";
        case Kind::Changed:
            return "changed";
        case Kind::Moved:
            return "moved";
        case Kind::Added:
            return "added";
        case Kind::Removed:
            return "removed";
    }
    return "changed";
}

// UTF-8 without a control character (C0, DEL, C1), so that a line holds it whole and a
// terminal shows it as it is; one that reads like the mark of base64 is not.
bool showsAsText(std::string_view entry) {
    if (entry.starts_with(kBase64Mark) || !isValidUtf8(entry)) return false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const auto byte = static_cast<unsigned char>(entry[i]);
        if (byte < 0x20 || byte == 0x7f) return false;
        // U+0080 to U+009F: C2 followed by 80 to 9F.
        if (byte == 0xc2 && i + 1 < entry.size() && static_cast<unsigned char>(entry[i + 1]) < 0xa0)
            return false;
    }
    return true;
}

void printEntry(StdoutBuffer& out, Entries list, int at) {
    if (at < 0) return;
    const std::string_view entry = list[static_cast<std::size_t>(at)];
    if (showsAsText(entry)) {
        out.print(entry);
        return;
    }
    out.print(kBase64Mark);
    out.print(toBase64(entry));
}

void printPosition(StdoutBuffer& out, int at) {
    out.print(at < 0 ? std::string("-") : std::to_string(at + 1));
}

void printLine(StdoutBuffer& out, const ListComparison::Row& row, Entries a, Entries b) {
    out.print(kindName(row.kind));
    out.print("\t");
    printPosition(out, row.before);
    out.print("\t");
    printPosition(out, row.after);
    out.print("\t");
    printEntry(out, a, row.before);
    out.print("\t");
    printEntry(out, b, row.after);
    out.print("\n");
}

void printJson(StdoutBuffer& out, const ListComparison::Row& row, Entries a, Entries b) {
    using Json = nlohmann::ordered_json;
    auto position = [](int at) { return at < 0 ? Json(nullptr) : Json(at + 1); };
    auto entry = [](Entries list, int at) {
        return at < 0 ? Json(nullptr) : jsonEntryOf(list[static_cast<std::size_t>(at)]);
    };
    Json record = Json::object();
    record["kind"] = kindName(row.kind);
    record["position_a"] = position(row.before);
    record["position_b"] = position(row.after);
    record["a"] = entry(a, row.before);
    record["b"] = entry(b, row.after);
    out.print(record.dump());
    out.print("\n");
}

int compare(const CompareOptions& options) {
    FileList a;
    FileList b;
    const bool readA = a.read(options.files[0]);
    if (!readA) report(options.files[0], a.reason());
    const bool readB = b.read(options.files[1]);
    if (!readB) report(options.files[1], b.reason());
    if (!readA || !readB) return kTrouble;

    const ListComparison comparison = compareLists(a.entries(), b.entries());
    if (options.quiet) return comparison.changedCount() == 0 ? kEqual : kDifferent;
    StdoutBuffer out;
    for (const ListComparison::Row& row : comparison.rows) {
        if (row.kind == Kind::Same) continue;
        if (options.json)
            printJson(out, row, a.entries(), b.entries());
        else
            printLine(out, row, a.entries(), b.entries());
    }
    if (!out.flush()) {
        report("standard output", std::strerror(out.error()));
        return kTrouble;
    }
    return comparison.changedCount() == 0 ? kEqual : kDifferent;
}
}  // namespace

bool asksForCompare(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") return false;
        if (argument == "--compare") return true;
    }
    return false;
}

int runCompare(int argc, char** argv) {
    CompareOptions options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-q" || argument == "--quiet") {
            options.quiet = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument != "--compare") {
            return usageError(argument + " cannot be used with --compare");
        }
    }
    if (options.files.size() != 2) return usageError("--compare needs two files, A and B");
    return compare(options);
}
