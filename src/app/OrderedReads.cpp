#include "OrderedReads.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>

#include "CachedReadsOnly.h"

OrderedReads::OrderedReads(std::size_t jobs, Reader read) : read_(read), slots_(jobs) {}

OrderedReads::~OrderedReads() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void OrderedReads::add(std::string file) {
    // The slot is out of every thread's reach until it is queued.
    Slot& slot = slots_[added_++ % slots_.size()];
    slot.read.file = std::move(file);
    slot.state = State::Read;
    if (slots_.size() == 1) return;
    if (!lastWaited_ || ++sinceProbe_ % kProbe == 0) {
        try {
            const CachedReadsOnly inMemory;
            read_(slot.read);
            slot.state = State::Done;
            lastWaited_ = false;
            return;
        } catch (const WouldWait&) {
            lastWaited_ = true;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        slot.state = State::Queued;
        queue_.push_back(&slot);
        if (idle_ > 0) {
            queued_.notify_one();
            return;
        }
    }
    if (threads_.size() < slots_.size()) startThread();
}

void OrderedReads::startThread() {
    // The threads take no signal: one sent to the program reaches the main thread, whose
    // handlers remove the patch it is writing.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    threads_.emplace_back(&OrderedReads::work, this);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool OrderedReads::frontReady() {
    return slots_[taken_ % slots_.size()].state.load(std::memory_order_acquire) == State::Done;
}

FileRead& OrderedReads::front() {
    Slot& slot = slots_[taken_ % slots_.size()];
    // A file no thread has begun yet is read here rather than waited for.
    if (slot.state == State::Queued) {
        const std::lock_guard lock(mutex_);
        if (slot.state == State::Queued) {
            queue_.erase(std::ranges::find(queue_, &slot));
            slot.state = State::Read;
        }
    }
    if (slot.state == State::Read) {
        read_(slot.read);
        slot.state = State::Done;
    }
    for (State state; (state = slot.state.load(std::memory_order_acquire)) != State::Done;)
        slot.state.wait(state, std::memory_order_acquire);
    return slot.read;
}

void OrderedReads::pop() { slots_[taken_++ % slots_.size()].read.entries.clear(); }

void OrderedReads::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (stopping_) return;
        Slot* slot = queue_.front();
        queue_.pop_front();
        slot->state = State::Reading;
        lock.unlock();
        read_(slot->read);
        slot->state.store(State::Done, std::memory_order_release);
        slot->state.notify_one();
        lock.lock();
    }
}
