// The cost of one keystroke, an undo, a move and a rebuild at 100 and 100,000 entries
// (a keystroke must not grow with the list), of commands on every row (deleting all,
// taking that back, pasting as many rows: about rows + list, not rows times list), the
// memory a history takes, and the memory of a document holding millions of entries.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QString>
#include <QTemporaryDir>
#include <QUndoStack>
#include <fstream>
#include <numeric>
#include <vector>

#include "TagDocument.h"
#include "TagTableModel.h"

namespace {
TagList makeEntries(int count) {
    TagList tags;
    for (int i = 0; i < count; ++i)
        tags.push_back("FIELD" + std::to_string(i) + "=value " + std::to_string(i));
    return tags;
}

// A document holding count entries as loaded, and the table over it.
struct Table {
    explicit Table(int count) : model(document) { document.setLoadedList(makeEntries(count)); }
    TagDocument document;
    TagTableModel model;
};

void keystroke(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    TagTableModel& model = table.model;
    TagDocument& document = table.document;
    const QModelIndex cell = model.index(static_cast<int>(document.entryCount() / 2), 1);
    const QString texts[] = {QStringLiteral("Rain"), QStringLiteral("Rainy")};
    int i = 0;
    for (auto _ : state) model.setData(cell, texts[i ^= 1]);
}

// Undo and redo of one cell edit, alternately.
void undo(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    TagTableModel& model = table.model;
    TagDocument& document = table.document;
    model.setData(model.index(static_cast<int>(document.entryCount() / 2), 1),
                  QStringLiteral("Rain"));
    bool undone = false;
    for (auto _ : state) {
        undone ? document.undoStack().redo() : document.undoStack().undo();
        undone = !undone;
    }
}

// A row moved up, then down again.
void move(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    TagDocument& document = table.document;
    const int row = static_cast<int>(document.entryCount() / 2);
    int delta = -1;
    for (auto _ : state) {
        document.moveEntries({delta < 0 ? row : row - 1}, delta);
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
        Table table(static_cast<int>(state.range(0)));
        TagDocument& document = table.document;
        const std::vector<int> rows = allRows(static_cast<int>(document.entryCount()));
        state.ResumeTiming();
        document.deleteEntries(rows, QStringLiteral("Delete Rows"));
    }
}

// The undo of that deletion: every row back in its place.
void undoDeleteAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Table table(static_cast<int>(state.range(0)));
        TagDocument& document = table.document;
        document.deleteEntries(allRows(static_cast<int>(document.entryCount())),
                               QStringLiteral("Delete Rows"));
        state.ResumeTiming();
        document.undoStack().undo();
    }
}

// As many rows as the list holds, pasted into its middle.
void pasteRows(benchmark::State& state) {
    const TagList pasted = makeEntries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Table table(static_cast<int>(state.range(0)));
        TagDocument& document = table.document;
        state.ResumeTiming();
        document.pasteEntries(static_cast<int>(document.entryCount() / 2), pasted);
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
        Table table(100000);
        TagTableModel& model = table.model;
        TagDocument& document = table.document;
        document.undoStack().setUndoLimit(0);
        const long before = residentBytes();
        for (int step = 0; step < 10000; ++step) {
            const int row = 1000 + step * 9;
            document.startCellSession();
            if (step % 3 == 0) model.setData(model.index(row, 1), QStringLiteral("edited"));
            if (step % 3 == 1) document.moveEntries({row}, -1);
            if (step % 3 == 2) document.deleteEntries({row}, QStringLiteral("Delete Row"));
        }
        state.counters["history_bytes_per_step"] = double(residentBytes() - before) / 10000;
        state.counters["steps"] = document.undoStack().count();
    }
}

void refresh(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    for (auto _ : state) table.document.forgetTypedTexts();
}

std::string le32(std::uint32_t value) {
    return {char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF),
            char(value >> 24 & 0xFF)};
}

// A legal FLAC file whose comment block, as long as a FLAC metadata block can be,
// holds nothing but empty entries: 4,194,301 of them.
std::string emptyEntriesFlac() {
    constexpr std::uint32_t kBlock = 0xFFFFFF;
    const std::string vendor = "v";
    const std::uint32_t count = (kBlock - 8 - std::uint32_t(vendor.size())) / 4;
    std::string block = le32(std::uint32_t(vendor.size())) + vendor + le32(count);
    block.append(std::size_t(count) * 4, '\0');
    const auto length = std::uint32_t(block.size());
    std::string file = "fLaC";
    file += std::string{'\0', '\0', '\0', '\x22'} + std::string(34, '\0');
    file += std::string{'\x84', char(length >> 16), char(length >> 8 & 0xFF), char(length & 0xFF)};
    return file + block;
}

long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024;
}

// The memory of a window's document and table over that file, loaded as the window
// loads it. Run alone (--benchmark_filter=millionsOfEntries), so that the peak is its own.
void millionsOfEntries(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("empty.flac")).toStdString();
    std::ofstream(path, std::ios::binary) << emptyEntriesFlac();
    for (auto _ : state) {
        const long before = residentBytes();
        TagDocument document;
        TagTableModel model(document);
        document.take(document.read(path));
        state.counters["entries"] = document.entryCount();
        state.counters["resident_mb"] = double(residentBytes()) / 1e6;
        state.counters["added_mb"] = double(residentBytes() - before) / 1e6;
        state.counters["peak_mb"] = double(peakResidentBytes()) / 1e6;
        // A keystroke on the list, and its undo.
        model.setData(model.index(document.entryCount() / 2, 1), QStringLiteral("x"));
        document.undoStack().undo();
        state.counters["peak_after_edit_mb"] = double(peakResidentBytes()) / 1e6;
    }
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
BENCHMARK(millionsOfEntries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
