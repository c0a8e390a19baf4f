#include "OrderedReads.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <system_error>

OrderedReads::OrderedReads(std::size_t jobs, Reader read, FirstBytesAsker ask)
    : reader_(read), ask_(ask), slots_(jobs), batch_(std::max<std::size_t>(1, jobs / 2)) {}

OrderedReads::~OrderedReads() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void OrderedReads::add(std::string file) {
    const std::lock_guard lock(mutex_);
    Slot& slot = slotOf(added_++);
    slot.name = std::move(file);
    slot.state = Slot::State::Named;
    wakeIfDue();
}

FileRead& OrderedReads::front() {
    Slot& slot = slotOf(taken_);
    bool fetching = true;
    if (slots_.size() > 1) {
        std::unique_lock lock(mutex_);
        read_.wait(lock, [&] { return slot.state != Slot::State::Reading; });
        if (slot.state == Slot::State::Read) return slot.read;
        fetching = fetching_;
        // A window not filled means no more names for now, as at the end of a list: the
        // files left in it are fewer than a wake waits for.
        if (fetching_ && idle_ > 0 && !full() && newFilesAhead()) wake_.notify_one();
    }
    // Only this thread writes the names.
    slot.read.file = slot.name;
    if (!fetching) {
        try {
            const CachedReadsOnly inMemory;
            reader_(slot.read);
            return slot.read;
        } catch (const WouldWait&) {
            start(taken_ + 1);
        }
    }
    reader_(slot.read);
    return slot.read;
}

void OrderedReads::pop() {
    // Its memory goes back to the readers of this thread, or stays with the slot.
    slotOf(taken_).read.entries.clear();
    const std::lock_guard lock(mutex_);
    ++taken_;
    wakeIfDue();
}

bool OrderedReads::newFilesAhead() const {
    return std::max(next_, taken_ + 1) < std::min(added_, taken_ + slots_.size());
}

void OrderedReads::wakeIfDue() {
    if (idle_ == 0 || !fetching_) return;
    const std::size_t first = std::max(next_, taken_ + 1);
    const std::size_t end = std::min(added_, taken_ + slots_.size());
    if (first + batch_ <= end) wake_.notify_one();
}

void OrderedReads::start(std::size_t from) {
    const std::lock_guard lock(mutex_);
    fetching_ = true;
    inMemoryRun_ = 0;
    next_ = std::max(next_, from);
    if (threads_.empty())
        addThread();
    else
        wake_.notify_one();
}

void OrderedReads::addThread() {
    // The threads take no signal: one sent to the program reaches the main thread, whose
    // handlers remove the patch it is writing.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        threads_.emplace_back(&OrderedReads::bringIn, this);
    } catch (const std::system_error&) {
        // No thread to be had: the files are read as they come, by those there are.
    }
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
            const std::string name = slotOf(pending_.front().index).name;
            pending_.pop_front();
            lock.unlock();
            readThrough(name);
            lock.lock();
            lookAgain(lock);
        } else {
            ++idle_;
            wake_.wait(lock);
            --idle_;
        }
    }
}

void OrderedReads::lookAtNewFiles(std::unique_lock<std::mutex>& lock) {
    // In order: each file not in memory has its first bytes asked for.
    while (fetching_ && !stopping_ && newFilesAhead()) {
        next_ = std::max(next_, taken_ + 1);
        const std::size_t index = next_++;
        const std::string name = slotOf(index).name;
        lock.unlock();
        const Look look = firstLookAt(name);
        lock.lock();
        if (look == Look::InMemory && ++inMemoryRun_ >= slots_.size()) fetching_ = false;
        if (look == Look::OnItsWay) {
            inMemoryRun_ = 0;
            pending_.push_back({index, 1});
        }
        if (look == Look::CannotTell) {
            inMemoryRun_ = 0;
            readAhead(lock, index);
        }
    }
}

void OrderedReads::readAhead(std::unique_lock<std::mutex>& lock, std::size_t index) {
    // The caller's already; or the threads are being joined, and no other may start.
    if (stopping_ || index <= taken_) return;
    // Each read here waits on the file system: the files after it are another thread's.
    if (idle_ == 0 && threads_.size() + 1 < slots_.size() && newFilesAhead()) addThread();
    Slot& slot = slotOf(index);
    slot.state = Slot::State::Reading;
    slot.read.file = slot.name;
    lock.unlock();
    bool read = true;
    try {
        reader_(slot.read);
    } catch (const std::exception&) {
        read = false;  // the caller reads it, and meets the fault where it would alone
    }
    lock.lock();
    slot.state = read ? Slot::State::Read : Slot::State::Named;
    read_.notify_one();
}

void OrderedReads::lookAgain(std::unique_lock<std::mutex>& lock) {
    // Each file on its way once more, as its next read (a picture passed over, a comment
    // over many pages) is only known once the bytes before it have come. A file is out of
    // the list while it is looked at, so that another thread passes it by.
    for (std::size_t left = pending_.size(); left > 0 && !pending_.empty() && !stopping_; --left) {
        Pending file = pending_.front();
        pending_.pop_front();
        if (file.index <= taken_) continue;
        if (file.tries < kTries) {
            ++file.tries;
            const std::string name = slotOf(file.index).name;
            lock.unlock();
            const Look look = lookAt(name);
            lock.lock();
            if (look != Look::OnItsWay) continue;
        }
        pending_.push_back(file);
    }
}

OrderedReads::Look OrderedReads::firstLookAt(const std::string& file) {
    switch (ask_(file, kFirstBytes)) {
        case FirstBytes::Held:
            return lookAt(file);
        case FirstBytes::Fetching:
            return Look::OnItsWay;
        case FirstBytes::CannotTell:
            return Look::CannotTell;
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
        return wait.why == WouldWait::Why::Fetching ? Look::OnItsWay : Look::CannotTell;
    } catch (const std::exception&) {
        // Only bringing bytes in: the caller's own read of the file meets the same fault.
        return Look::Passed;
    }
}

void OrderedReads::readThrough(const std::string& file) {
    FileRead read;
    read.file = file;
    try {
        reader_(read);
    } catch (const std::exception&) {
        // As above.
    }
}
