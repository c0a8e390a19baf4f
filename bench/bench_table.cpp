// The cost of one keystroke, an undo, a move and a rebuild at 100 and 100,000 entries
// (a keystroke must not grow with the list), of commands on every row (deleting all,
// taking that back, pasting as many rows: about rows + list, not rows times list), and
// the memory a history takes.
#include <benchmark/benchmark.h>

#include <QString>
#include <QUndoStack>
#include <fstream>
#include <numeric>
#include <vector>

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

// Undo and redo of one cell edit, alternately.
void undo(benchmark::State& state) {
    TagList tags = makeEntries(static_cast<int>(state.range(0)));
    TagTableModel model(tags);
    model.setData(model.index(static_cast<int>(tags.size() / 2), 1), QStringLiteral("Rain"));
    bool undone = false;
    for (auto _ : state) {
        undone ? model.undoStack().redo() : model.undoStack().undo();
        undone = !undone;
    }
}

// A row moved up, then down again.
void move(benchmark::State& state) {
    TagList tags = makeEntries(static_cast<int>(state.range(0)));
    TagTableModel model(tags);
    const int row = static_cast<int>(tags.size() / 2);
    int delta = -1;
    for (auto _ : state) {
        model.moveEntries({delta < 0 ? row : row - 1}, delta);
        delta = -delta;
    }
}

std::vector<int> allRows(int count) {
    std::vector<int> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Ctrl+A, Ctrl+Del on the whole list.
void deleteAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TagList tags = makeEntries(static_cast<int>(state.range(0)));
        TagTableModel model(tags);
        const std::vector<int> rows = allRows(static_cast<int>(tags.size()));
        state.ResumeTiming();
        model.deleteEntries(rows, QStringLiteral("Delete Rows"));
    }
}

// The undo of that deletion: every row back in its place.
void undoDeleteAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TagList tags = makeEntries(static_cast<int>(state.range(0)));
        TagTableModel model(tags);
        model.deleteEntries(allRows(static_cast<int>(tags.size())), QStringLiteral("Delete Rows"));
        state.ResumeTiming();
        model.undoStack().undo();
    }
}

// As many rows as the list holds, pasted into its middle.
void pasteRows(benchmark::State& state) {
    const TagList pasted = makeEntries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TagList tags = makeEntries(static_cast<int>(state.range(0)));
        TagTableModel model(tags);
        state.ResumeTiming();
        model.pasteEntries(static_cast<int>(tags.size() / 2), pasted);
    }
}

long residentBytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

// The memory of a history of 10,000 steps on a 100,000-entry list: cell edits, moves
// and row deletions, a third each.
void historyMemory(benchmark::State& state) {
    for (auto _ : state) {
        TagList tags = makeEntries(100000);
        TagTableModel model(tags);
        model.undoStack().setUndoLimit(0);
        const long before = residentBytes();
        for (int step = 0; step < 10000; ++step) {
            const int row = 1000 + step * 9;
            model.startCellSession();
            if (step % 3 == 0) model.setData(model.index(row, 1), QStringLiteral("edited"));
            if (step % 3 == 1) model.moveEntries({row}, -1);
            if (step % 3 == 2) model.deleteEntries({row}, QStringLiteral("Delete Row"));
        }
        state.counters["history_bytes_per_step"] = double(residentBytes() - before) / 10000;
        state.counters["steps"] = model.undoStack().count();
    }
}

void refresh(benchmark::State& state) {
    TagList tags = makeEntries(static_cast<int>(state.range(0)));
    TagTableModel model(tags);
    for (auto _ : state) model.refresh();
}
}  // namespace

BENCHMARK(keystroke)->Arg(100)->Arg(100000);
BENCHMARK(undo)->Arg(100)->Arg(100000);
BENCHMARK(move)->Arg(100)->Arg(100000);
BENCHMARK(deleteAll)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(undoDeleteAll)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteRows)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(historyMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(refresh)->Arg(100)->Arg(100000);
BENCHMARK_MAIN();
