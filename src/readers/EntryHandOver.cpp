#include "EntryHandOver.h"

#include <algorithm>
#include <cstring>

#include "Recycled.h"

namespace {
// Below this a copy costs less than moving the entry to the front of storage.
constexpr std::size_t kTakeOverAt = 64 * 1024;
}  // namespace

void handOverEntries(std::span<const std::string_view> views, std::string* storage, TagList& list) {
    const auto largest =
        std::ranges::max_element(views, {}, [](std::string_view view) { return view.size(); });
    const bool takeOver = storage && largest != views.end() && largest->size() >= kTakeOverAt &&
                          largest->size() >= storage->size() / 2;
    // The strings of the list dropped last time keep their memory for these entries.
    Recycled<TagList> dropped;
    list.clear();
    list.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        std::string entry = i < dropped->size() ? std::move((*dropped)[i]) : std::string();
        if (!takeOver || views.begin() + i != largest) entry.assign(views[i]);
        list.push_back(std::move(entry));
    }
    if (!takeOver) return;
    std::string& entry = list[static_cast<std::size_t>(largest - views.begin())];
    const std::size_t from = static_cast<std::size_t>(largest->data() - storage->data());
    const std::size_t size = largest->size();
    entry.swap(*storage);
    std::memmove(entry.data(), entry.data() + from, size);
    entry.resize(size);
}

void recycleEntries(TagList& list) {
    const auto largest = std::ranges::max_element(
        list, {}, [](const std::string& entry) { return entry.capacity(); });
    if (largest != list.end()) Recycled<std::string>::offer(std::move(*largest));
    Recycled<TagList> kept;
    kept->swap(list);
    list.clear();
}
