#pragma once

#include <utility>

// A buffer taken from its thread's spare one and given back when done with, so that
// the next file read on the thread finds the memory already there: no allocation, no
// page faults, whatever the size. Two at once on one thread each get their own; the
// larger is kept. It comes as it was left: whoever needs it empty clears it.
template <class Buffer>
class Recycled {
public:
    Recycled() { buffer_.swap(spare()); }
    ~Recycled() { offer(std::move(buffer_)); }
    Recycled(const Recycled&) = delete;
    Recycled& operator=(const Recycled&) = delete;

    Buffer& operator*() { return buffer_; }
    Buffer* operator->() { return &buffer_; }
    const Buffer* operator->() const { return &buffer_; }

    // Keeps buffer as the spare when it holds more memory than the spare does.
    static void offer(Buffer&& buffer) {
        if (buffer.capacity() > spare().capacity()) spare().swap(buffer);
    }

private:
    static Buffer& spare() {
        thread_local Buffer kept;
        return kept;
    }

    Buffer buffer_;
};
