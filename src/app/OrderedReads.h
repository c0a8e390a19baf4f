#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CachedReadsOnly.h"
#include "CommentEntries.h"
#include "ReadOutcome.h"

// What reading one file came to.
struct FileRead {
    std::string file;
    ReadOutcome outcome;
    CommentEntries entries;
};

// Reads files in the order they were added, and hands back each read as a read of that
// file alone gives it. Up to jobs files are in hand at once: the oldest, being read, and
// the jobs - 1 after it, on their way.
//
// A file whose bytes the system holds is read at once, in the caller's thread. The first
// one that is not starts a second thread, which has the files after the one being read
// brought in: it asks the system for their bytes without waiting for them, so that many
// are on their way from the disk at once and most are in memory by their turn, and the
// caller still reads every file itself; nothing is handed over between threads. The
// thread stops again once the files it looks at are in memory already.
//
// Only a file system that cannot tell what it holds (a network or user-space one may not)
// cannot be asked for bytes without waiting: there, threads read the files ahead whole,
// as many at once as need be, up to jobs - 1, and the caller takes their reads. Those
// reads are held until taken, so the memory held is then that of jobs reads.
class OrderedReads {
public:
    using Reader = void (*)(FileRead&);
    using FirstBytesAsker = FirstBytes (*)(const std::string& path, std::size_t n);

    OrderedReads(std::size_t jobs, Reader read, FirstBytesAsker ask = askForFirstBytes);
    ~OrderedReads();
    OrderedReads(const OrderedReads&) = delete;
    OrderedReads& operator=(const OrderedReads&) = delete;

    bool full() const { return added_ - taken_ == slots_.size(); }
    bool empty() const { return added_ == taken_; }
    // Adds a file after those added; only when not full.
    void add(std::string file);
    // Reads the oldest file added, or takes a thread's read of it, waiting for its bytes
    // if need be; only when not empty.
    FileRead& front();
    // Done with the oldest file: its place goes to the next one added.
    void pop();

private:
    // A file in hand: its name, and its read, made by the caller when it reaches it, or
    // ahead of it by a thread (Reading, then Read).
    struct Slot {
        enum class State { Named, Reading, Read };
        std::string name;
        State state = State::Named;
        FileRead read;
    };
    // A file a thread has looked at that was not in memory yet, to be looked at again,
    // and at last read through, before the caller reaches it.
    struct Pending {
        std::size_t index;
        int tries;
    };
    enum class Look { InMemory, OnItsWay, CannotTell, Passed };

    Slot& slotOf(std::size_t index) { return slots_[index % slots_.size()]; }
    // Whether there are files in reach the threads have not looked at yet.
    bool newFilesAhead() const;
    // Wakes a thread once batch_ new files wait for one: waking one for each would cost
    // a thread switch a file.
    void wakeIfDue();
    // Starts bringing in the files from index on.
    void start(std::size_t from);
    void addThread();

    // The threads' work, and its steps; each step is called holding the lock, and lets
    // it go while it reads.
    void bringIn();
    void lookAtNewFiles(std::unique_lock<std::mutex>& lock);
    void lookAgain(std::unique_lock<std::mutex>& lock);
    void readAhead(std::unique_lock<std::mutex>& lock, std::size_t index);
    // Reads the file from memory and forgets what it read: InMemory when all it needed was
    // there, OnItsWay when the system was asked for the bytes it lacked, CannotTell when
    // the file system cannot tell (asked all the same), Passed when the read failed
    // otherwise.
    Look lookAt(const std::string& file);
    // The same, but a file whose first bytes are not in memory is only asked for: no
    // read of its comments can go further until they have come.
    Look firstLookAt(const std::string& file);
    // Reads the file, waiting for its bytes, and forgets what it read.
    void readThrough(const std::string& file);
    // The most any reader reads of a file first.
    static constexpr std::size_t kFirstBytes = 8 * 1024;
    // Looks a file gets before it is read through: a large comment comes a read window a
    // look, and must not be read over and over.
    static constexpr int kTries = 3;

    Reader reader_;
    FirstBytesAsker ask_;
    // The files in hand, by index modulo their number; the counts are of files added
    // and popped. The caller's thread writes names and counts holding mutex_, the
    // threads read them holding it. A slot's read is the caller's while the slot is
    // Named, a thread's while it is Reading.
    std::vector<Slot> slots_;
    std::size_t added_ = 0;
    std::size_t taken_ = 0;

    // The threads' state, guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;  // for the threads: files to look at, or stop
    std::condition_variable read_;  // for the caller: a thread's read is done
    std::size_t next_ = 0;          // the next new file to look at
    std::deque<Pending> pending_;   // files to look at again, oldest first
    std::size_t inMemoryRun_ = 0;   // files found all in memory at the first look, in a row
    bool fetching_ = false;         // bringing files in; the caller then reads without asking
    std::size_t idle_ = 0;          // threads waiting for files
    bool stopping_ = false;
    std::size_t batch_;
    std::vector<std::thread> threads_;
};
