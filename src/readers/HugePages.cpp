/*
 * Rounds the range inward to 2 MiB boundaries and passes what remains to madvise.
 */
#include "HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
}  // namespace

void preferHugePages(void* begin, std::size_t size) {
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (from + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (from + size) & ~(kHugePage - 1);
    // A range without a whole aligned page ends here; last can even lie below first.
    if (last <= first) return;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
