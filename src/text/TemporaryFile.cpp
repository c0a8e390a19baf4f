#include "TemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <utility>

#include "OwnedFd.h"

namespace {
constexpr int kNameAttempts = 100;
// Letters enough that a name taken is a rare event, not a pattern.
constexpr int kRandomLetters = 10;

// The temporary files held, for a signal handler to remove: the folder and name of each,
// and whether the file is there under that name. A slot is filled, marked and emptied
// with this thread's signals held back; a handler on another thread reads only the
// marks, which are lock-free. More files held at once than there are slots are simply
// not removed by a signal.
enum SlotState : int { kFree, kFilling, kHeld };
struct HeldFile {
    std::atomic<int> state{kFree};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
HeldFile heldFiles[8];

// Keeps this thread's signals out while a file and the record of it could disagree.
class SignalsHeldBack {
public:
    SignalsHeldBack() {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t previous_;
};

// A slot filled with the file's folder and name, not yet marked held; -1 when all are
// taken.
int recordName(int folder, const std::string& name) {
    for (int slot = 0; slot < int(std::size(heldFiles)); ++slot) {
        int expected = kFree;
        HeldFile& held = heldFiles[slot];
        if (!held.state.compare_exchange_strong(expected, kFilling)) continue;
        held.folder = folder;
        std::memcpy(held.name, name.c_str(), name.size() + 1);
        return slot;
    }
    return -1;
}

void markHeld(int slot) {
    if (slot >= 0) heldFiles[slot].state.store(kHeld);
}

void forget(int slot) {
    if (slot >= 0) heldFiles[slot].state.store(kFree);
}

void removeHeldFiles(int signal) {
    for (const HeldFile& held : heldFiles)
        if (held.state.load() == kHeld) ::unlinkat(held.folder, held.name, 0);
    // The default action, once this handler returns: the program ends by the signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string randomLetters() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::uint64_t kCount = sizeof kLetters - 1;
    std::random_device source;
    std::uint64_t bits = (std::uint64_t{source()} << 32) | source();
    std::string letters(kRandomLetters, ' ');
    for (char& letter : letters) {
        letter = kLetters[bits % kCount];
        bits /= kCount;
    }
    return letters;
}
}  // namespace

TemporaryFile::TemporaryFile(int folder, int fd, std::string name, int heldSlot)
    : folder_(folder), fd_(fd), name_(std::move(name)), heldSlot_(heldSlot) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : folder_(other.folder_),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::exchange(other.name_, {})),
      heldSlot_(std::exchange(other.heldSlot_, -1)) {}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (name_.empty()) return;
    const SignalsHeldBack signalsHeld;
    ::unlinkat(folder_, name_.c_str(), 0);
    forget(heldSlot_);
}

std::optional<TemporaryFile> TemporaryFile::create(int folder, std::string_view prefix, mode_t mode,
                                                   std::error_code& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = std::string(prefix) + randomLetters();
        if (name.size() > NAME_MAX) {
            error = std::make_error_code(std::errc::filename_too_long);
            return std::nullopt;
        }
        int fd = -1;
        int slot = -1;
        {
            const SignalsHeldBack signalsHeld;
            slot = recordName(folder, name);
            fd = ::openat(folder, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) {
                markHeld(slot);
            } else {
                error = lastError();
                forget(slot);
            }
        }
        if (fd < 0) {
            if (error == std::errc::file_exists) continue;
            return std::nullopt;
        }
        TemporaryFile file(folder, fd, std::move(name), slot);
        // The umask took its bits off the mode asked for.
        if (::fchmod(fd, mode) != 0) {
            error = lastError();
            return std::nullopt;
        }
        error.clear();
        return file;
    }
    return std::nullopt;
}

std::error_code TemporaryFile::write(std::string_view bytes) { return writeAll(fd_, bytes); }

std::error_code TemporaryFile::replace(const std::string& target, Sync sync) {
    std::error_code error;
    if ((sync == Sync::Data ? ::fdatasync(fd_) : ::fsync(fd_)) != 0) error = lastError();
    // A file system may report a failed write only when the file is closed.
    if (::close(std::exchange(fd_, -1)) != 0 && !error) error = lastError();
    if (error) return error;
    {
        const SignalsHeldBack signalsHeld;
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return lastError();
        forget(std::exchange(heldSlot_, -1));
        name_.clear();
    }
    // EINVAL: a file system that has no sync for folders; EBADF: a folder reached by path
    // alone (O_PATH), where the user may not read it.
    if (::fsync(folder_) != 0 && errno != EINVAL && errno != EBADF) return lastError();
    return {};
}

std::error_code writeAll(int fd, std::string_view bytes) {
    // Far below what any one write may be asked for.
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), kLargestWrite));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return lastError();
        if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
        bytes.remove_prefix(std::size_t(written));
    }
    return {};
}

void removeTemporaryFileOn(int signal) {
    // A signal the program was started to ignore stays ignored.
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = removeHeldFiles;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}
