// What keeping the journal of unsaved changes costs at each write (its encoding, its
// reading back; the identity of a list as loaded that a journal of the earlier format
// names it by) and what comparing a list with the list as loaded costs, for a usual list and for
// millions of entries (a 16 MiB FLAC comment block of empty entries), where the writes are spaced
// out to keep their share small.
#include <benchmark/benchmark.h>

#include <string>

#include "JournalFormat.h"
#include "ListComparison.h"
#include "TagList.h"

namespace {
TagList makeEntries(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // Many entries as the largest FLAC comment block holds them: empty.
    if (count > 1000000) return TagList(count, std::string());
    TagList entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back("FIELD" + std::to_string(i) + "=value " + std::to_string(i));
    return entries;
}

void identity(benchmark::State& state) {
    const TagList entries = makeEntries(state);
    const auto views = viewsOf(entries);
    for (auto _ : state) benchmark::DoNotOptimize(identityOf(views));
}

// A journal holds the list as loaded and the list as it stands: here one entry apart.
void encode(benchmark::State& state) {
    const TagList entries = makeEntries(state);
    TagList edited = entries;
    edited.back() += "x";
    const auto loaded = viewsOf(entries);
    const auto views = viewsOf(edited);
    const JournalHeader header{0, "/music/song.flac", "42", {}, "FLAC"};
    for (auto _ : state) benchmark::DoNotOptimize(encodeJournal(header, {loaded, views, {}}));
}

void decode(benchmark::State& state) {
    const TagList entries = makeEntries(state);
    const auto views = viewsOf(entries);
    const std::string bytes =
        encodeJournal({0, "/music/song.flac", "42", {}, "FLAC"}, {views, views, {}}).value();
    for (auto _ : state) benchmark::DoNotOptimize(decodeJournal(bytes));
}

// One entry changed in the middle of the list.
void compare(benchmark::State& state) {
    const TagList entries = makeEntries(state);
    TagList changed = entries;
    changed[changed.size() / 2] += "x";
    const auto before = viewsOf(entries);
    const auto after = viewsOf(changed);
    for (auto _ : state) benchmark::DoNotOptimize(compareLists(before, after));
}
}  // namespace

BENCHMARK(identity)->Arg(30)->Arg(100000)->Arg(4194301)->Unit(benchmark::kMillisecond);
BENCHMARK(encode)->Arg(30)->Arg(100000)->Arg(4194301)->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->Arg(30)->Arg(100000)->Arg(4194301)->Unit(benchmark::kMillisecond);
BENCHMARK(compare)->Arg(30)->Arg(100000)->Arg(4194301)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
