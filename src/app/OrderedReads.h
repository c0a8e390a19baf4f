#pragma once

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

// Reads files in the order they were added, one after the other in the caller's thread,
// so that what is read is what a sequential read gives; while a library is read from the
// disk, a second thread has the files after the one being read brought in, so that many
// are on their way at once and most are in memory by their turn. Up to jobs files are in
// hand at once: the one being read, and the jobs - 1 after it that are being brought in.
// A file in memory is read at once; the first one that is not starts the second thread,
// which stops again once the files it looks at are in memory already.
class OrderedReads {
public:
    using Reader = void (*)(FileRead&);

    OrderedReads(std::size_t jobs, Reader read);
    ~OrderedReads();
    OrderedReads(const OrderedReads&) = delete;
    OrderedReads& operator=(const OrderedReads&) = delete;

    bool full() const { return added_ - taken_ == names_.size(); }
    bool empty() const { return added_ == taken_; }
    // Adds a file after those added; only when not full.
    void add(std::string file);
    // Reads the oldest file added, waiting for its bytes if need be; only when not empty.
    FileRead& front();
    // Done with the oldest file: its place goes to the next one added.
    void pop();

private:
    // A file the second thread has looked at that was not in memory yet, to be looked at
    // again, and at last read through, before the caller reaches it.
    struct Pending {
        std::size_t index;
        int tries;
    };
    // Whether the second thread has files to look at that it has not looked at yet.
    bool newFilesAhead() const;
    // Wakes the second thread once batch_ new files wait for it: waking it for each
    // would cost a thread switch a file.
    void wakeIfDue();
    void start(std::size_t from);
    void bringIn();
    // The second thread's steps; each is called holding the lock, and lets it go while
    // it reads.
    void lookAtNewFiles(std::unique_lock<std::mutex>& lock);
    void lookAgain(std::unique_lock<std::mutex>& lock);
    // Reads the file, waiting for its bytes, and forgets what it read.
    void readThrough(const std::string& file);
    enum class Look { InMemory, OnItsWay, Passed };
    // Reads the file from memory and forgets what it read: InMemory when all it needed was
    // there, OnItsWay when the system was asked for the bytes it lacked, Passed when the
    // file system cannot tell (it was asked all the same) or the read failed otherwise.
    Look lookAt(const std::string& file);
    // The same, but a file whose first bytes are not in memory is only asked for: no
    // read of its comments can go further until they have come.
    Look firstLookAt(const std::string& file);
    // The most any reader reads of a file first.
    static constexpr std::size_t kFirstBytes = 8 * 1024;

    Reader reader_;
    FileRead current_;  // the oldest file's read
    // The files in hand, by index modulo their number; the counts are of files added
    // and popped. The caller's thread writes them, holding mutex_; the second thread
    // reads them holding it.
    std::vector<std::string> names_;
    std::size_t added_ = 0;
    std::size_t taken_ = 0;

    // The second thread's state, guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::size_t next_ = 0;         // the next new file to look at
    std::deque<Pending> pending_;  // files to look at again, oldest first
    std::size_t inMemoryRun_ = 0;  // files found all in memory at the first look, in a row
    bool fetching_ = false;        // bringing files in; the caller then reads without asking
    bool sleeping_ = false;
    bool stopping_ = false;
    std::size_t batch_;
    std::thread thread_;
    // Looks a file gets from the second thread before it is read through: a large
    // comment comes a read window a look, and must not be read over and over.
    static constexpr int kTries = 3;
};
