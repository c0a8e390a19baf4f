// The cost of one keystroke, and of a rebuild, in a table of 100,000 entries: it must
// not grow with the list.
#include <benchmark/benchmark.h>

#include <QString>

#include "TagTableModel.h"

namespace {
TagList makeEntries(int count) {
    TagList tags;
    for (int i = 0; i < count; ++i)
        tags.push_back("FIELD" + std::to_string(i) + "=value " + std::to_string(i));
    return tags;
}

void keystroke(benchmark::State& state) {
    TagList tags = makeEntries(static_cast<int>(state.range(0)));
    TagTableModel model(tags);
    const QModelIndex cell = model.index(static_cast<int>(tags.size() / 2), 1);
    const QString texts[] = {QStringLiteral("Rain"), QStringLiteral("Rainy")};
    int i = 0;
    for (auto _ : state) model.setData(cell, texts[i ^= 1]);
}

void refresh(benchmark::State& state) {
    TagList tags = makeEntries(static_cast<int>(state.range(0)));
    TagTableModel model(tags);
    for (auto _ : state) model.refresh();
}
}  // namespace

BENCHMARK(keystroke)->Arg(100)->Arg(100000);
BENCHMARK(refresh)->Arg(100)->Arg(100000);
BENCHMARK_MAIN();
