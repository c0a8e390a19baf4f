#include "EntryHandOver.h"

#include <algorithm>
#include <cstring>

#include "ByteOrder.h"
#include "HugePages.h"
#include "Recycled.h"

namespace {
// Below this a copy costs less than moving the entry to the front of storage.
constexpr std::size_t kTakeOverAt = 64 * 1024;
}  // namespace

void handOverEntries(const EntryRun& run, std::string* storage, TagList& list) {
    const std::string_view largest = run.largest;
    const bool takeOver =
        storage && largest.size() >= kTakeOverAt && largest.size() >= storage->size() / 2;
    // The strings of the list dropped last time keep their memory for these entries.
    Recycled<TagList> dropped;
    list.clear();
    list.reserve(run.count);
    preferHugePages(list.data(), run.count * sizeof(std::string));
    std::size_t taker = run.count;
    const std::uint8_t* next = run.bytes.data();
    for (std::size_t i = 0; i < run.count; ++i) {
        const std::string_view view(reinterpret_cast<const char*>(next) + 4, readLe32(next));
        next += 4 + view.size();
        if (takeOver && taker == run.count && view.data() == largest.data()) {
            taker = i;
            list.emplace_back();
        } else if (i < dropped->size()) {
            list.push_back(std::move((*dropped)[i]));
            list.back().assign(view);
        } else {
            // Built from the view, a new string is allocated to its size; assigned to an
            // empty one, it would get room for twice the short-string size.
            list.emplace_back(view);
        }
    }
    if (!takeOver) return;
    std::string& entry = list[taker];
    const std::size_t from = static_cast<std::size_t>(largest.data() - storage->data());
    entry.swap(*storage);
    std::memmove(entry.data(), entry.data() + from, largest.size());
    entry.resize(largest.size());
}

void recycleEntries(TagList& list) {
    const auto largest = std::ranges::max_element(
        list, {}, [](const std::string& entry) { return entry.capacity(); });
    if (largest != list.end()) Recycled<std::string>::offer(std::move(*largest));
    Recycled<TagList> kept;
    kept->swap(list);
    list.clear();
}
