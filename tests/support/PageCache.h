#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

// The system's memory of files, for tests of reads that must not wait on a disk.
namespace pagecache {
// Takes the file's bytes out of memory, so that the next read of them waits on the disk.
// A file just written is written out first: the system keeps bytes it has not written.
inline void evict(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Whether the system holds the file's bytes [offset, offset + n) in memory, asked without
// reading them, so without bringing them in.
inline bool holds(const std::string& path, std::size_t offset, std::size_t n) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t from = offset / page * page;
    const std::size_t length = offset + n - from;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(from));
    ::close(fd);
    if (map == MAP_FAILED) return false;
    std::vector<unsigned char> pages((length + page - 1) / page);
    const bool asked = ::mincore(map, length, pages.data()) == 0;
    ::munmap(map, length);
    return asked && std::ranges::all_of(pages, [](unsigned char p) { return (p & 1) != 0; });
}

// Takes the files' bytes out of memory, and again until none has its first n bytes in
// memory: a readahead still under way from an earlier read may bring them back, and a
// busy machine may write a file just written out late. False when that has not happened
// within 30 s.
template <class Names>
bool evictAll(const Names& paths, std::size_t n) {
    return QTest::qWaitFor(
        [&] {
            for (const std::string& path : paths) evict(path);
            return std::ranges::none_of(paths,
                                        [&](const std::string& path) { return holds(path, 0, n); });
        },
        30000);
}
}  // namespace pagecache
