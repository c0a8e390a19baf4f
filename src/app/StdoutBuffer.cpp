#include "StdoutBuffer.h"

#include <cstdio>

StdoutBuffer::StdoutBuffer() { held_.reserve(kCapacity); }

StdoutBuffer::~StdoutBuffer() { flush(); }

void StdoutBuffer::print(std::string_view bytes) {
    if (held_.size() + bytes.size() > kCapacity) flush();
    if (bytes.size() >= kCapacity) {
        failed_ |= std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size();
        return;
    }
    held_.append(bytes);
}

bool StdoutBuffer::flush() {
    if (!held_.empty()) {
        failed_ |= std::fwrite(held_.data(), 1, held_.size(), stdout) != held_.size();
        held_.clear();
    }
    failed_ |= std::fflush(stdout) != 0;
    return !failed_;
}
