// velmora-tags: prints or writes the patch of each sound file named, or describes each
// in JSON, using the same readers as the editor. Links only the standard-library layers
// (the JSON library is headers only).
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CompareCommand.h"
#include "NameList.h"
#include "OrderedReads.h"
#include "Progress.h"
#include "ReadOutput.h"
#include "ReadSoundTags.h"
#include "TemporaryFile.h"

namespace {
constexpr int kAllRead = 0;
constexpr int kUsageError = 2;

// Files on their way at once unless -j says otherwise, as the usage says (see the README
// for the measurements).
constexpr std::size_t kDefaultJobs = 32;
constexpr std::size_t kMaxJobs = 1024;

constexpr const char* kUsage =
    "Usage: velmora-tags [--patch-dir DIR] FILE...\n"
    "       velmora-tags --json FILE...\n"
    "       velmora-tags --compare [-q | --json] A B\n"
    "       velmora-tags --help | --version\n"
    "Reads the Vorbis comments of Ogg (.ogg, .oga, .opus, .spx) and FLAC (.flac) files.\n"
    "Without --patch-dir, prints each file's patch (one entry a line, CR LF) to standard\n"
    "output, after a line \"==> FILE <==\" when there are several files.\n"
    "With --patch-dir, writes DIR/NAME.tag.txt for each file read whole.\n"
    "With --json, prints one JSON object a line for each file: its name, status, reason,\n"
    "vendor and entries (see velmora-tags(1)).\n"
    "Options, with either:\n"
    "  --files-from LIST  also read the files named in LIST, one a line (- for standard\n"
    "                     input)\n"
    "  -0, --null         names in LIST end with a NUL byte, not a line feed\n"
    "  -j, --jobs N       have up to N files on their way from the disk at once\n"
    "                     (default 32); files are printed in the order named\n"
    "  --progress         show a progress line on standard error when it is a terminal\n"
    "Exit status: 0 when every file was read whole, 1 when any was not, 2 for a usage error\n"
    "or a list that cannot be read.\n"
    "With --compare, compares the lists of A and B, each a sound file or a patch, and\n"
    "prints one line a difference; exit status 0 equal, 1 different, 2 not read whole.\n";

struct Options {
    std::string patchDir;
    bool toDirectory = false;
    bool json = false;
    std::vector<std::string> files;
    std::optional<std::string> listFile;
    char listSeparator = '\n';
    std::size_t jobs = kDefaultJobs;
    bool progress = false;
};

int usageError(const std::string& why) {
    std::fprintf(stderr, "velmora-tags: %s\n%s", why.c_str(), kUsage);
    return kUsageError;
}

// Reads one file on whichever thread. A read that fails part way counts as cannot-open,
// as the file could not be read.
void readFile(FileRead& read) {
    read.outcome = readSoundComments(soundFormatOf(read.file), read.file, read.entries);
    if (read.outcome.status == ReadStatus::IoFailed) read.outcome.status = ReadStatus::CannotOpen;
}

// The names on the command line, then those of the list, if any.
class Names {
public:
    Names(const std::vector<std::string>& files, NameList* list) : files_(files), list_(list) {}
    std::optional<std::string> next() {
        if (given_ < files_.size()) return files_[given_++];
        std::string name;
        if (list_ && list_->next(name)) return name;
        return std::nullopt;
    }
    // Whether next() would wait for the list to give its next name.
    bool wouldWait() const { return given_ == files_.size() && list_ && list_->wouldWait(); }

private:
    const std::vector<std::string>& files_;
    std::size_t given_ = 0;
    NameList* list_;
};

int run(const Options& options) {
    NameList list;
    if (options.listFile && !list.open(*options.listFile, options.listSeparator)) {
        std::fprintf(stderr, "velmora-tags: %s\n", list.error().c_str());
        return kUsageError;
    }
    Names names(options.files, options.listFile ? &list : nullptr);
    Progress progress(options.progress);
    if (!options.listFile) progress.setTotal(options.files.size());
    const auto kind = options.json          ? ReadOutput::Kind::Json
                      : options.toDirectory ? ReadOutput::Kind::PatchFiles
                                            : ReadOutput::Kind::Patches;
    ReadOutput output(kind, options.patchDir, progress);
    OrderedReads reads(options.jobs, readFile);

    // One name is looked at ahead of those read, so that whether there is more than one
    // file, and so whether patches get headers, is known before the first is printed.
    std::optional<std::string> next = names.next();
    std::size_t named = 0;
    std::optional<bool> headers;
    const auto printFront = [&] {
        if (!headers) headers = kind == ReadOutput::Kind::Patches && named + (next ? 1 : 0) > 1;
        output.take(reads.front(), *headers);
        reads.pop();
    };
    // Before waiting for a list fed name by name (a pipeline), the files named so far are
    // printed and sent out, so that each result comes as its name did. Patches wait for a
    // second name, which says whether they get headers.
    const auto printAllBeforeWaiting = [&] {
        if (!names.wouldWait() || (!headers && kind == ReadOutput::Kind::Patches && named < 2))
            return;
        while (!reads.empty()) printFront();
        output.flush();
    };
    for (;;) {
        // The files after the one read are named to the reads first, to be brought in.
        while (next && !reads.full()) {
            reads.add(std::move(*next));
            next.reset();
            ++named;
            printAllBeforeWaiting();
            next = names.next();
            if (!next) progress.setTotal(named);
        }
        if (reads.empty()) break;
        printFront();
    }
    const int status = output.finish();
    if (!list.error().empty()) {
        std::fprintf(stderr, "velmora-tags: %s\n", list.error().c_str());
        return kUsageError;
    }
    return status;
}

// N of -j N: a whole number from 1 to kMaxJobs, digits only.
std::optional<std::size_t> jobsOf(std::string_view text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::size_t jobs = std::stoul(std::string(text));
    if (jobs < 1 || jobs > kMaxJobs) return std::nullopt;
    return jobs;
}
}  // namespace

int main(int argc, char** argv) {
    if (asksForCompare(argc, argv)) return runCompare(argc, argv);
    // Past a file-size limit a write fails and is reported, rather than ending the
    // program with a temporary file left behind; an interrupted program takes its
    // temporary file with it.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) removeTemporaryFileOn(signal);
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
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
            if (!hasValue || argv[i + 1][0] == '\0')
                return usageError("--patch-dir needs a folder");
            options.patchDir = argv[++i];
            options.toDirectory = true;
        } else if (argument == "--files-from") {
            if (!hasValue || argv[i + 1][0] == '\0')
                return usageError("--files-from needs a list file, or - for standard input");
            options.listFile = argv[++i];
        } else if (argument == "-0" || argument == "--null") {
            options.listSeparator = '\0';
        } else if (argument.starts_with("-j") || argument == "--jobs") {
            // -j N, -jN or --jobs N
            std::string value;
            if (argument.size() > 2 && argument[1] == 'j')
                value = argument.substr(2);
            else if (hasValue)
                value = argv[++i];
            const auto jobs = jobsOf(value);
            if (!jobs)
                return usageError("-j needs a number of files from 1 to " +
                                  std::to_string(kMaxJobs));
            options.jobs = *jobs;
        } else if (argument == "--progress") {
            options.progress = true;
        } else {
            return usageError("unknown option " + argument);
        }
    }
    if (options.files.empty() && !options.listFile) return usageError("no file named");
    if (options.json && options.toDirectory)
        return usageError("--json and --patch-dir cannot be used together");
    return run(options);
}
