#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CommentEntries.h"
#include "ReadOutcome.h"

// What reading one file came to.
struct FileRead {
    std::string file;
    ReadOutcome outcome;
    CommentEntries entries;
};

// Reads several files at once and hands the reads back in the order the files were
// added, so that waiting on one file's disk or network never holds up the others. A file
// whose bytes the system holds in memory is read at once in the caller's thread, as a
// thread would only add the cost of handing it over; only a file whose read would wait
// goes to a thread, started when first needed, up to jobs of them. At most jobs files are
// in hand at once, the one handed back included, so the memory held is that of jobs
// reads. With one job no thread is started, and each file is read in the caller's thread
// when it is asked for.
class OrderedReads {
public:
    using Reader = void (*)(FileRead&);

    OrderedReads(std::size_t jobs, Reader read);
    ~OrderedReads();
    OrderedReads(const OrderedReads&) = delete;
    OrderedReads& operator=(const OrderedReads&) = delete;

    // Only the caller's thread uses the counts.
    bool full() const { return added_ - taken_ == slots_.size(); }
    bool empty() const { return added_ == taken_; }
    // Reads file, or queues it to be read; only when not full.
    void add(std::string file);
    // Whether the oldest file added has been read, so that front() would not wait.
    bool frontReady();
    // The oldest file added, read whole; waits for it, or reads it, if need be. Only when
    // not empty.
    FileRead& front();
    // Done with the front: its entries' memory goes back to the readers of this thread,
    // its place to the next file added.
    void pop();

private:
    // A slot's file is to be read by the caller (Read), waits for a thread (Queued), is
    // being read by one (Reading), or is read (Done). Only the caller's thread moves a
    // slot out of Done; a thread's Done is waited for on the state itself.
    enum class State { Read, Queued, Reading, Done };
    struct Slot {
        FileRead read;
        std::atomic<State> state = State::Done;
    };
    void startThread();
    void work();

    Reader read_;
    std::vector<Slot> slots_;
    // Counts of files added and handed back; a file's slot is its count modulo the
    // number of slots.
    std::size_t added_ = 0;
    std::size_t taken_ = 0;
    std::mutex mutex_;         // guards the queue, the idle count and stopping
    std::deque<Slot*> queue_;  // the files left to the threads, in order
    std::size_t idle_ = 0;     // threads waiting for a file
    bool stopping_ = false;
    std::condition_variable queued_;
    std::vector<std::thread> threads_;
    // A file that had to wait makes the next ones go straight to the threads, but for one
    // in kProbe, tried in the caller's thread first to see whether files are cached again.
    static constexpr std::size_t kProbe = 16;
    bool lastWaited_ = false;
    std::size_t sinceProbe_ = 0;
};
