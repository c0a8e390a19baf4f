// What comparing two lists costs where the common start and end do not settle it: changes
// spread over the whole list, entries moved, and a list compared with its reverse.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "ListComparison.h"
#include "TagList.h"

namespace {
TagList makeEntries(std::size_t count) {
    TagList entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back("FIELD" + std::to_string(i) + "=value " + std::to_string(i));
    return entries;
}

// One entry in a hundred changed, and one in a thousand moved a little way on.
void compareScattered(benchmark::State& state) {
    const TagList entries = makeEntries(static_cast<std::size_t>(state.range(0)));
    TagList edited = entries;
    for (std::size_t i = 50; i < edited.size(); i += 100) edited[i] += "x";
    for (std::size_t i = 500; i + 10 < edited.size(); i += 1000)
        std::rotate(edited.begin() + std::ptrdiff_t(i), edited.begin() + std::ptrdiff_t(i) + 1,
                    edited.begin() + std::ptrdiff_t(i) + 10);
    const auto before = viewsOf(entries);
    const auto after = viewsOf(edited);
    for (auto _ : state) benchmark::DoNotOptimize(compareLists(before, after));
}

// Every entry moved: the most the pairing passes have to do.
void compareReversed(benchmark::State& state) {
    const TagList entries = makeEntries(static_cast<std::size_t>(state.range(0)));
    TagList reversed(entries.rbegin(), entries.rend());
    const auto before = viewsOf(entries);
    const auto after = viewsOf(reversed);
    for (auto _ : state) benchmark::DoNotOptimize(compareLists(before, after));
}
}  // namespace

BENCHMARK(compareScattered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(compareReversed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
