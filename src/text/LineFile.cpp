#include "LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "FileNames.h"
#include "OwnedFd.h"
#include "PatchTarget.h"
#include "TemporaryFile.h"

namespace {
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool fail(const std::string& fileName, std::error_code reason, WriteProblem& problem) {
    const bool denied =
        reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted;
    problem = {.kind = denied ? WriteProblem::Kind::AccessDenied : WriteProblem::Kind::SystemError,
               .file = fileName,
               .error = reason.value()};
    return false;
}

// The lines as saveLinesToFile lays them out, gathered and written by write (which
// writes all it is given) a buffer at a time. After the first failure nothing more is
// written, and finish() gives that failure.
class LineWriter {
public:
    using Write = std::function<std::error_code(std::string_view)>;
    explicit LineWriter(Write write) : write_(std::move(write)) { held_.reserve(kBuffer); }

    void add(std::string_view line) {
        put(line);
        put("\r\n");
    }
    std::error_code finish() {
        writeHeld();
        return error_;
    }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;

    void put(std::string_view bytes) {
        if (error_) return;
        if (bytes.size() > kBuffer - held_.size()) writeHeld();
        // A line longer than the buffer goes out as it is, never copied.
        if (bytes.size() >= kBuffer) {
            if (!error_) error_ = write_(bytes);
            return;
        }
        held_ += bytes;
    }
    void writeHeld() {
        if (!error_ && !held_.empty()) error_ = write_(held_);
        held_.clear();
    }

    Write write_;
    std::string held_;
    std::error_code error_;
};

// A file's contents, written by handing them to write (which writes all it is given); the
// first failure of it.
using Contents = std::function<std::error_code(const LineWriter::Write& write)>;

Contents linesOf(const LineSource& lines) {
    return [&lines](const LineWriter::Write& write) {
        LineWriter writer(write);
        lines([&](std::string_view line) { writer.add(line); });
        return writer.finish();
    };
}

// Where no temporary file can be made beside a patch the user may write, the patch is
// rewritten where it is; a failure then can leave it cut short, which the error says.
std::error_code rewriteInPlace(const std::string& target, const Contents& contents) {
    OwnedFd file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) return lastError();
    std::error_code error =
        contents([&](std::string_view bytes) { return writeAll(file.get(), bytes); });
    if (!error && ::fsync(file.get()) != 0) error = lastError();
    const std::error_code closed = file.close();
    return error ? error : closed;
}

// Writes the contents to a temporary file beside target, renamed over target once whole.
std::error_code replaceWhole(const std::string& target, const Contents& contents, mode_t mode,
                             bool exists) {
    const std::string folderName = directoryOf(target);
    const char* folderPath = folderName.empty() ? "." : folderName.c_str();
    OwnedFd folder(::open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder the user may write but not read: reached by path alone, and not synced.
    if (!folder.valid() && errno == EACCES)
        folder = OwnedFd(::open(folderPath, O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::error_code error = folder.valid() ? std::error_code() : lastError();
    std::optional<TemporaryFile> temp =
        folder.valid() ? TemporaryFile::create(folder.get(), ".velmora-", mode, error)
                       : std::nullopt;
    if (!temp) {
        const bool refused = error == std::errc::permission_denied ||
                             error == std::errc::operation_not_permitted ||
                             error == std::errc::read_only_file_system;
        return exists && refused ? rewriteInPlace(target, contents) : error;
    }
    error = contents([&](std::string_view bytes) { return temp->write(bytes); });
    return error ? error : temp->replace(fileNameOf(target), TemporaryFile::Sync::All);
}
bool saveContents(const std::string& fileName, const Contents& contents, WriteProblem& problem) {
    if (PatchTarget sound = patchTargetOf(fileName); sound.kind == PatchTarget::Kind::SoundFile) {
        problem = {
            .kind = WriteProblem::Kind::SoundFile, .file = fileName, .sound = std::move(sound)};
        return false;
    }
    std::string target = fileName;
    mode_t mode = newFileMode();
    bool exists = false;
    struct stat st {};
    if (::lstat(fileName.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Replace the file the link points at, keeping the link.
            char resolved[PATH_MAX];
            if (::realpath(fileName.c_str(), resolved) == nullptr || ::stat(resolved, &st) != 0) {
                return fail(fileName, lastError(), problem);
            }
            target = resolved;
        }
        if (!S_ISREG(st.st_mode)) {
            problem = {.kind = S_ISDIR(st.st_mode) ? WriteProblem::Kind::IsDirectory
                                                   : WriteProblem::Kind::NotRegularFile,
                       .file = fileName};
            return false;
        }
        mode = st.st_mode & 07777;
        // The rename below ignores the file's own write protection; the user's is kept.
        if (::access(target.c_str(), W_OK) != 0) return fail(fileName, lastError(), problem);
        exists = true;
    }
    const std::error_code reason = replaceWhole(target, contents, mode, exists);
    return reason ? fail(fileName, reason, problem) : true;
}
}  // namespace

std::string joinLines(std::span<const std::string_view> lines) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

bool saveLinesToFile(const std::string& fileName, const std::vector<std::string>& lines,
                     WriteProblem& problem) {
    return saveLinesToFile(
        fileName,
        [&](const std::function<void(std::string_view)>& line) {
            for (const std::string& text : lines) line(text);
        },
        problem);
}

bool saveLinesToFile(const std::string& fileName, std::span<const std::string_view> lines,
                     WriteProblem& problem) {
    return saveLinesToFile(
        fileName,
        [&](const std::function<void(std::string_view)>& line) {
            for (const std::string_view text : lines) line(text);
        },
        problem);
}

bool saveLinesToFile(const std::string& fileName, const LineSource& lines, WriteProblem& problem) {
    return saveContents(fileName, linesOf(lines), problem);
}

bool saveBytesToFile(const std::string& fileName, std::string_view bytes, WriteProblem& problem) {
    return saveContents(
        fileName, [bytes](const LineWriter::Write& write) { return write(bytes); }, problem);
}
