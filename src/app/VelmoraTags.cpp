// velmora-tags: prints or writes the patch of each sound file named, or describes each
// in JSON, using the same readers as the editor. Links only the standard-library layers
// (the JSON library is headers only).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FileNames.h"
#include "IoError.h"
#include "JsonReport.h"
#include "LineFile.h"
#include "PatchName.h"
#include "ReadSoundTags.h"
#include "StdoutBuffer.h"

namespace {
constexpr int kAllRead = 0;
constexpr int kSomeNotRead = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "Usage: velmora-tags [--patch-dir DIR] FILE...\n"
    "       velmora-tags --json FILE...\n"
    "       velmora-tags --help | --version\n"
    "Reads the Vorbis comments of Ogg (.ogg, .oga, .opus, .spx) and FLAC (.flac) files.\n"
    "Without --patch-dir, prints each file's patch (one entry a line, CR LF) to standard\n"
    "output, after a line \"==> FILE <==\" when there are several files.\n"
    "With --patch-dir, writes DIR/NAME.tag.txt for each file read whole.\n"
    "With --json, prints one JSON object a line for each file: its name, status, reason,\n"
    "vendor and entries (see velmora-tags(1)).\n"
    "Exit status: 0 when every file was read whole, 1 when any was not, 2 for a usage error.\n";

struct Options {
    std::string patchDir;
    bool toDirectory = false;
    bool json = false;
    std::vector<std::string> files;
};

int usageError(const std::string& why) {
    std::fprintf(stderr, "velmora-tags: %s\n%s", why.c_str(), kUsage);
    return kUsageError;
}

void report(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "velmora-tags: %s: %s\n", file.c_str(), reason.c_str());
}

// Reads one file; false, with the reason reported, unless its whole list was read.
// outcome says how the read ended; a read that fails part way counts as cannot-open.
bool readWhole(const std::string& file, CommentEntries& tags, ReadOutcome& outcome) {
    try {
        outcome = readSoundComments(soundFormatOf(file), file, tags);
        if (outcome.readWhole()) return true;
        report(file, outcome.describe());
    } catch (const IoError& error) {
        outcome = {ReadStatus::CannotOpen, 0, error.what()};
        report(file, error.what());
    }
    return false;
}

int run(const Options& options) {
    int status = kAllRead;
    // The patch names written so far, with the file each was written for: two inputs of
    // the same name must not overwrite each other's patch.
    std::map<std::string, std::string> written;
    const bool headers = options.files.size() > 1 && !options.toDirectory && !options.json;
    CommentEntries tags;
    StdoutBuffer out;
    for (const std::string& file : options.files) {
        if (headers) {
            out.print("==> ");
            out.print(file);
            out.print(" <==\n");
        }
        ReadOutcome outcome;
        const bool whole = readWhole(file, tags, outcome);
        if (options.json) out.print(jsonRecord(file, outcome, tags));
        if (!whole) {
            status = kSomeNotRead;
            continue;
        }
        if (options.json) continue;
        if (!options.toDirectory) {
            // Entry by entry, as joinLines would lay them out, straight from the bytes read.
            for (const std::string_view entry : tags) {
                out.print(entry);
                out.print("\r\n");
            }
            continue;
        }
        const std::string name = proposedPatchName(file, "");
        const auto [earlier, fresh] = written.emplace(name, file);
        if (!fresh) {
            report(file, "patch name " + name + " already written for " + earlier->second);
            status = kSomeNotRead;
            continue;
        }
        std::string error;
        if (!saveLinesToFile(options.patchDir + "/" + name, tags.toTagList(), error)) {
            report(file, error);
            status = kSomeNotRead;
        }
    }
    if (!out.flush()) {
        report("standard output", std::strerror(out.error()));
        return kSomeNotRead;
    }
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails and is reported, rather than ending the
    // program with a temporary file left behind; an interrupted program takes its
    // temporary file with it.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) removeTemporaryFileOn(signal);
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return kAllRead;
        } else if (argument == "--version") {
            std::fputs("velmora-tags " VELMORA_VERSION "\n", stdout);
            return kAllRead;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--patch-dir") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return usageError("--patch-dir needs a folder");
            options.patchDir = argv[++i];
            options.toDirectory = true;
        } else {
            return usageError("unknown option " + argument);
        }
    }
    if (options.files.empty()) return usageError("no file named");
    if (options.json && options.toDirectory)
        return usageError("--json and --patch-dir cannot be used together");
    return run(options);
}
