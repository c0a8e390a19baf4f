#include "OrderedReads.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>

#include "CachedReadsOnly.h"

OrderedReads::OrderedReads(std::size_t jobs, Reader read)
    : reader_(read), names_(jobs), batch_(std::max<std::size_t>(1, jobs / 2)) {}

OrderedReads::~OrderedReads() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void OrderedReads::add(std::string file) {
    const std::lock_guard lock(mutex_);
    names_[added_++ % names_.size()] = std::move(file);
    wakeIfDue();
}

FileRead& OrderedReads::front() {
    // Only this thread writes the names; the second one only copies them.
    current_.file = names_[taken_ % names_.size()];
    bool fetching = true;
    if (names_.size() > 1) {
        const std::lock_guard lock(mutex_);
        fetching = fetching_;
    }
    if (!fetching) {
        try {
            const CachedReadsOnly inMemory;
            reader_(current_);
            return current_;
        } catch (const WouldWait&) {
            start(taken_ + 1);
        }
    }
    reader_(current_);
    return current_;
}

void OrderedReads::pop() {
    current_.entries.clear();
    const std::lock_guard lock(mutex_);
    ++taken_;
    wakeIfDue();
}

bool OrderedReads::newFilesAhead() const {
    return std::max(next_, taken_ + 1) < std::min(added_, taken_ + names_.size());
}

void OrderedReads::wakeIfDue() {
    if (!sleeping_ || !fetching_) return;
    const std::size_t first = std::max(next_, taken_ + 1);
    const std::size_t end = std::min(added_, taken_ + names_.size());
    if (first + batch_ <= end) wake_.notify_one();
}

void OrderedReads::start(std::size_t from) {
    const std::lock_guard lock(mutex_);
    fetching_ = true;
    inMemoryRun_ = 0;
    next_ = std::max(next_, from);
    if (thread_.joinable()) {
        wake_.notify_one();
        return;
    }
    // The thread takes no signal: one sent to the program reaches the main thread, whose
    // handlers remove the patch it is writing.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    thread_ = std::thread(&OrderedReads::bringIn, this);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void OrderedReads::bringIn() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // A file the caller has reached is the caller's to read.
        std::erase_if(pending_, [&](const Pending& file) { return file.index <= taken_; });
        if (fetching_ && newFilesAhead()) {
            lookAtNewFiles(lock);
            lookAgain(lock);
        } else if (fetching_ && !pending_.empty()) {
            // Nothing new to ask for: the oldest file on its way is waited for and read
            // through, so that all the caller's read of it needs is in memory.
            const std::string name = names_[pending_.front().index % names_.size()];
            pending_.pop_front();
            lock.unlock();
            readThrough(name);
            lock.lock();
            lookAgain(lock);
        } else {
            sleeping_ = true;
            wake_.wait(lock);
            sleeping_ = false;
        }
    }
}

void OrderedReads::lookAtNewFiles(std::unique_lock<std::mutex>& lock) {
    // In order: each file not in memory has its first bytes asked for.
    while (fetching_ && !stopping_ && newFilesAhead()) {
        next_ = std::max(next_, taken_ + 1);
        const std::size_t index = next_++;
        const std::string name = names_[index % names_.size()];
        lock.unlock();
        const Look look = firstLookAt(name);
        lock.lock();
        if (look == Look::InMemory && ++inMemoryRun_ >= names_.size()) fetching_ = false;
        if (look == Look::OnItsWay) {
            inMemoryRun_ = 0;
            pending_.push_back({index, 1});
        }
    }
}

void OrderedReads::lookAgain(std::unique_lock<std::mutex>& lock) {
    // Each file on its way once more, for its next read (a picture passed over, a comment
    // over many pages) is only known once the bytes before it have come.
    for (std::size_t i = 0; i < pending_.size() && !stopping_;) {
        Pending& file = pending_[i];
        if (file.index <= taken_ || file.tries >= kTries) {
            ++i;
            continue;
        }
        ++file.tries;
        const std::size_t index = file.index;
        const std::string name = names_[index % names_.size()];
        lock.unlock();
        const Look look = lookAt(name);
        lock.lock();
        // Only this thread changes the list, so the file is still at i.
        if (look == Look::OnItsWay)
            ++i;
        else
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void OrderedReads::readThrough(const std::string& file) {
    FileRead read;
    read.file = file;
    try {
        reader_(read);
    } catch (const std::exception&) {
        // Only bringing bytes in: the caller's own read of the file meets the same fault.
    }
}

OrderedReads::Look OrderedReads::firstLookAt(const std::string& file) {
    switch (askForFirstBytes(file, kFirstBytes)) {
        case FirstBytes::Held:
            return lookAt(file);
        case FirstBytes::Fetching:
            return Look::OnItsWay;
        case FirstBytes::CannotTell:
        case FirstBytes::Unreadable:
            break;
    }
    return Look::Passed;
}

OrderedReads::Look OrderedReads::lookAt(const std::string& file) {
    FileRead read;
    read.file = file;
    try {
        const CachedReadsOnly inMemory;
        reader_(read);
        return Look::InMemory;
    } catch (const WouldWait& wait) {
        return wait.why == WouldWait::Why::Fetching ? Look::OnItsWay : Look::Passed;
    } catch (const std::exception&) {
        // Only bringing bytes in: the caller's own read of the file meets the same fault.
        return Look::Passed;
    }
}
