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
        if (!fetching_ || !newFilesAhead()) {
            sleeping_ = true;
            wake_.wait(lock);
            sleeping_ = false;
            continue;
        }
        // The new files in reach, in order: each read that would wait starts its readahead.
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
        // Then once each the files that were on their way, whose next read (a picture
        // passed over, a comment over many pages) is only known once the first has come.
        for (std::size_t left = pending_.size(); left > 0 && !stopping_; --left) {
            const Pending file = pending_.front();
            pending_.pop_front();
            if (file.index <= taken_) continue;  // being read, or read
            const std::string name = names_[file.index % names_.size()];
            lock.unlock();
            const Look look = lookAt(name);
            lock.lock();
            if (look == Look::OnItsWay && file.tries + 1 < kTries)
                pending_.push_back({file.index, file.tries + 1});
        }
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
