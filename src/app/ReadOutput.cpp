#include "ReadOutput.h"

#include <cstring>

#include "JsonReport.h"
#include "LineFile.h"
#include "PatchName.h"

namespace {
// The entries as lines, straight from the bytes read.
LineSource entryLines(const CommentEntries& entries) {
    return [&entries](const std::function<void(std::string_view)>& line) {
        for (const std::string_view entry : entries) line(entry);
    };
}
}  // namespace

void ReadOutput::report(const std::string& file, const std::string& reason) {
    // What the files before this one printed goes out first, so that the two streams
    // joined (2>&1) keep the files' order.
    out_.flush();
    progress_.erase();
    // The name's bytes as given, all of them, even past a NUL byte.
    std::fputs("velmora-tags: ", stderr);
    std::fwrite(file.data(), 1, file.size(), stderr);
    std::fprintf(stderr, ": %s\n", reason.c_str());
}

void ReadOutput::take(const FileRead& read, bool headers) {
    if (headers) {
        out_.print("==> ");
        out_.print(read.file);
        out_.print(" <==\n");
    }
    const bool whole = read.outcome.readWhole();
    if (!whole) {
        report(read.file, read.outcome.describe());
        failed_ = true;
    }
    if (kind_ == Kind::Json) {
        printJsonRecord(out_, read.file, read.outcome, read.entries);
    } else if (whole && kind_ == Kind::Patches) {
        // Entry by entry, as joinLines would lay them out, straight from the bytes read.
        for (const std::string_view entry : read.entries) {
            out_.print(entry);
            out_.print("\r\n");
        }
    } else if (whole) {
        writePatchFile(read);
    }
    progress_.fileDone();
}

void ReadOutput::writePatchFile(const FileRead& read) {
    const std::string name = proposedPatchName(read.file, "");
    const auto [earlier, fresh] = written_.emplace(name, read.file);
    WriteProblem problem;
    if (!fresh) {
        report(read.file, "patch name " + name + " already written for " + earlier->second);
        failed_ = true;
    } else if (!saveLinesToFile(patchDir_ + "/" + name, entryLines(read.entries), problem)) {
        report(read.file, problem.text());
        failed_ = true;
    }
}

int ReadOutput::finish() {
    progress_.finish();
    if (!out_.flush()) {
        report("standard output", std::strerror(out_.error()));
        return 1;
    }
    return failed_ ? 1 : 0;
}
