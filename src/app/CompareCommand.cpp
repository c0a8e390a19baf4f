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
#include "PatchReader.h"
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

// The comment list of one file, read first entry by entry, for the pass that compares
// two lists side by side, then, where they differ, whole for the comparison.
class FileList {
public:
    FileList() = default;
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // Reads a sound file's list whole with the reader of its format, or opens a patch (by
    // its name) to be read entry by entry; false, with reason(), when it cannot be read.
    bool open(const std::string& file) {
        file_ = file;
        isPatch_ = isPatchFileName(file);
        if (isPatch_) {
            if (reader_.open(file)) return true;
            return fail(reader_.problem().text());
        }
        const SoundFormat format = soundFormatOf(file);
        if (format == SoundFormat::Unknown)
            return fail("not an Ogg, FLAC or patch (.tag.txt) file name");
        ReadOutcome outcome = readSoundComments(format, file, sound_);
        // A read that fails part way counts as cannot-open, as for any read.
        if (outcome.status == ReadStatus::IoFailed) outcome.status = ReadStatus::CannotOpen;
        if (!outcome.readWhole()) return fail(outcome.describe());
        next_ = sound_.begin();
        return true;
    }
    // The next entry, a view valid until the next call; false at the end of the list, or
    // with reason() where the list turns out not to be whole.
    bool next(std::string_view& entry) {
        if (!reason_.empty()) return false;
        if (isPatch_) {
            if (reader_.next(entry)) return true;
            if (reader_.problem().kind != PatchProblem::Kind::None) fail(reader_.problem().text());
            return false;
        }
        if (next_ == sound_.end()) return false;
        entry = *next_++;
        return true;
    }
    // Every entry at once; false, with reason(), unless the list was read whole again.
    bool readAll() {
        if (!reason_.empty()) return false;
        if (isPatch_) {
            return patch_.read(file_) || fail(patch_.problem().text());
        }
        views_.reserve(sound_.size());
        views_.assign(sound_.begin(), sound_.end());
        return true;
    }
    Entries entries() const { return isPatch_ ? patch_.entries() : Entries(views_); }
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

private:
    bool fail(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }

    std::string file_;
    bool isPatch_ = false;
    CommentEntries sound_;
    CommentEntries::const_iterator next_;
    PatchReader reader_;
    PatchFile patch_;
    std::vector<std::string_view> views_;
    std::string reason_;
};

// Reads both lists side by side to where they first differ, without a list of either:
// the whole of both when they are equal, as a caller that verifies a patch expects.
bool sameEntries(FileList& a, FileList& b) {
    std::string_view x;
    std::string_view y;
    for (;;) {
        const bool moreA = a.next(x);
        const bool moreB = b.next(y);
        if (moreA != moreB || (moreA && x != y)) return false;
        if (!moreA) return a.reason().empty() && b.reason().empty();
    }
}

// Each reason on standard error; whether there was none.
bool reportReasons(const FileList& a, const FileList& b) {
    for (const FileList* list : {&a, &b}) {
        if (!list->reason().empty()) report(list->file(), list->reason());
    }
    return a.reason().empty() && b.reason().empty();
}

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
    const bool openedA = a.open(options.files[0]);
    const bool openedB = b.open(options.files[1]);
    const bool same = openedA && openedB && sameEntries(a, b);
    // Both read to their ends, so that a list cut short is found whatever came before.
    std::string_view entry;
    for (FileList* list : {&a, &b}) {
        while (list->next(entry)) {
        }
    }
    if (!reportReasons(a, b)) return kTrouble;
    if (same) return kEqual;
    if (options.quiet) return kDifferent;
    const bool readA = a.readAll();
    const bool readB = b.readAll();
    if (!readA || !readB) {
        reportReasons(a, b);
        return kTrouble;
    }
    const ListComparison comparison = compareLists(a.entries(), b.entries());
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
