/*
 * Gathers output in held_ and sends it with writev, what is held going out before a newer piece.
 * The first write error stays in error_; from then on writeOut() writes nothing and only empties
 * held_, and flush() returns false.
 */
#include "StdoutBuffer.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

StdoutBuffer::StdoutBuffer() { held_.reserve(kCapacity); }

StdoutBuffer::~StdoutBuffer() { flush(); }

void StdoutBuffer::print(std::string_view bytes) {
    if (held_.size() + bytes.size() <= kCapacity) {
        held_.append(bytes);
    } else if (bytes.size() < kCapacity) {
        writeOut({});
        held_.append(bytes);
    } else {
        writeOut(bytes);
    }
}

bool StdoutBuffer::flush() {
    if (!held_.empty()) writeOut({});
    return error_ == 0;
}

void StdoutBuffer::writeOut(std::string_view more) {
    iovec pieces[2] = {{held_.data(), held_.size()}, {const_cast<char*>(more.data()), more.size()}};
    iovec* next = pieces;
    int left = 2;
    while (error_ == 0 && left > 0) {
        const ssize_t written = ::writev(STDOUT_FILENO, next, left);
        if (written < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        // Step past what went out; a write may take only part of what it was given.
        auto done = static_cast<std::size_t>(written);
        // With 100 bytes held and 70000 more, a write of 300 leaves the second piece from byte 200
        // on. An empty piece is stepped past too.
        while (left > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
    held_.clear();
}
