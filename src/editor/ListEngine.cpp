#include "ListEngine.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "SeparatorSplit.h"
#include "TagText.h"

namespace {
const std::string kSeparator = "=";

// The part of entry a column shows, untrimmed; an entry without "=" is all name.
std::string_view entryPart(std::string_view entry, int column) {
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (column == ListEngine::kField) return halves ? halves->name : entry;
    return halves ? halves->value : std::string_view();
}

// The row step, applied in this direction, inserts a row (true), removes one (false), or
// neither (nothing, also for a step of another kind).
std::optional<bool> insertsRow(const ListChange::Step& step, bool forward) {
    const auto* row = std::get_if<ListChange::RowStep>(&step);
    if (!row || row->inPlace) return std::nullopt;
    const bool from = forward ? row->before.has_value() : row->after.has_value();
    const bool to = forward ? row->after.has_value() : row->before.has_value();
    if (from == to) return std::nullopt;
    return to;
}

// How many steps from n on insert rows at rising positions, or remove rows at falling
// ones, so that each step's row is where it is in the list after the run (inserts) or
// before it (removals), and the run can be applied in one pass over the list.
std::size_t rowRunLength(const std::vector<const ListChange::Step*>& steps, std::size_t n,
                         bool forward) {
    const std::optional<bool> inserts = insertsRow(*steps[n], forward);
    if (!inserts) return 0;
    const auto rowOf = [&steps](std::size_t i) {
        return std::get<ListChange::RowStep>(*steps[i]).row;
    };
    std::size_t end = n + 1;
    while (end < steps.size() && insertsRow(*steps[end], forward) == inserts &&
           (*inserts ? rowOf(end) > rowOf(end - 1) : rowOf(end) < rowOf(end - 1)))
        ++end;
    return end - n;
}

// Whether a row holds the entry its origin was read as.
bool holdsAsRead(const EntryTable& table, const std::optional<ListRow>& row) {
    return row && row->origin >= 0 &&
           row->entry == table.loaded(static_cast<std::size_t>(row->origin));
}

// A keystroke that leaves a row as read or not as it was leaves the loaded order too.
bool keepsLoadedOrder(const EntryTable& table, const ListChange::Step& step) {
    const auto* row = std::get_if<ListChange::RowStep>(&step);
    return row && row->inPlace && row->before && row->after &&
           holdsAsRead(table, row->before) == holdsAsRead(table, row->after);
}
}  // namespace

ListEngine::ListEngine() { takeListAsLoaded(); }

void ListEngine::load(CommentEntries entries) {
    table_.load(std::move(entries));
    takeListAsLoaded();
}

void ListEngine::load(const TagList& entries) {
    table_.load(entries);
    takeListAsLoaded();
}

// The tag list as it stands is the one loaded: every row its own origin, no marks.
void ListEngine::takeListAsLoaded() {
    edits_.clear();
    inLoadedOrder_.clear();
    present_ = entryCount();
    loaded_.resetToLoaded(table_);
    saved_.resetToLoaded(table_);
}

ListRow ListEngine::listRow(int row) const {
    const auto i = static_cast<std::size_t>(row);
    return {std::string(table_[i]), table_.origin(i)};
}

std::pair<QString, QString> ListEngine::splitCells(int row) const {
    if (!isEntryRow(row)) return {};
    const std::string_view entry = table_[static_cast<std::size_t>(row)];
    const TagEncoding encoding = tagEncodingOf(entry);
    const auto [name, value] = splitPair(kSeparator, entry);
    return {decodeTagText(name, encoding), decodeTagText(value, encoding)};
}

const std::pair<QString, QString>* ListEngine::typedCells(int row) const {
    const auto edit = edits_.find(row);
    return edit != edits_.end() && edit->second.cells ? &*edit->second.cells : nullptr;
}

std::pair<QString, QString> ListEngine::cellTexts(int row) const {
    const auto* typed = typedCells(row);
    return typed ? *typed : splitCells(row);
}

bool ListEngine::hasTypedTexts() const {
    return std::ranges::any_of(edits_,
                               [](const auto& edit) { return edit.second.cells.has_value(); });
}

ListEngine::RowEdit ListEngine::editOf(int row) const {
    const auto found = edits_.find(row);
    if (found != edits_.end()) return found->second;
    return {isEntryRow(row) ? std::optional(listRow(row)) : std::nullopt, cellTexts(row), {}};
}

ListEngine::RowEdit& ListEngine::editRecord(int row) {
    auto edit = edits_.find(row);
    if (edit == edits_.end()) edit = edits_.emplace(row, editOf(row)).first;
    return edit->second;
}

// Each half of the entry as the user left it: the editor's text in UTF-8 where its cell
// differs from what the row showed before its first edit, otherwise the bytes it had.
std::string ListEngine::entryOf(const RowEdit& edit, const std::pair<QString, QString>& cells) {
    const std::string_view was = edit.original ? std::string_view(edit.original->entry) : "";
    const std::string name = cells.first == edit.originalCells.first
                                 ? std::string(entryPart(was, kField))
                                 : encodeTagText(cells.first);
    const std::string value = cells.second == edit.originalCells.second
                                  ? std::string(entryPart(was, kValue))
                                  : encodeTagText(cells.second);
    return name + kSeparator + value;
}

ListChange::RowStep ListEngine::cellStep(int row, int column, const QString& text) {
    const RowEdit& edit = editRecord(row);
    auto cells = cellTexts(row);
    (column == kField ? cells.first : cells.second) = text;
    ListChange::RowStep step;
    step.row = row;
    if (isEntryRow(row)) step.before = listRow(row);
    step.cellsBefore = edit.cells;
    // An entry typed on the last row goes again when its cells are erased back, unless
    // rows came after it since: then it stays, as the cells show it.
    if (cells == edit.originalCells && (edit.original || row >= entryCount() - 1)) {
        step.after = edit.original;
    } else {
        step.after = ListRow{entryOf(edit, cells), step.before ? step.before->origin : -1};
        step.cellsAfter = std::move(cells);
    }
    return step;
}

std::string ListEngine::entryWithValue(int row, const QString& value) const {
    if (!isEntryRow(row)) return {};
    const RowEdit edit = editOf(row);
    auto cells = cellTexts(row);
    cells.second = value;
    if (cells == edit.originalCells && edit.original) return edit.original->entry;
    return entryOf(edit, cells);
}

ListEngine::Applied ListEngine::apply(const ListChange& change, ListChange::Direction direction,
                                      RowEvents& events) {
    // Which rows kept the loaded order changes with rows inserted, removed or moved, and
    // with a row whose entry becomes or stops being the one read; not with a keystroke
    // that leaves it as it was.
    if (!std::ranges::all_of(change.steps, [this](const ListChange::Step& step) {
            return keepsLoadedOrder(table_, step);
        }))
        inLoadedOrder_.clear();
    const bool wasModified = isModified();
    const bool wasMarking = differsFromLoaded();
    // The row headers to repaint: the rows set, unless the marks change everywhere.
    int firstRow = entryCount();
    int lastRow = 0;
    bool everyRow = false;
    const bool forward = direction == ListChange::Direction::Forward;
    std::vector<const ListChange::Step*> steps;
    steps.reserve(change.steps.size());
    for (const auto& step : change.steps) steps.push_back(&step);
    if (!forward) std::ranges::reverse(steps);
    int changedRow = std::numeric_limits<int>::max();
    for (std::size_t n = 0; n < steps.size();) {
        if (const std::size_t run = rowRunLength(steps, n, forward); run > 0) {
            std::vector<const ListChange::RowStep*> rows;
            rows.reserve(run);
            for (const auto* inRun : std::span(steps).subspan(n, run)) {
                rows.push_back(&std::get<ListChange::RowStep>(*inRun));
                changedRow = std::min(changedRow, rows.back()->row);
            }
            applyRowRun(rows, forward, events);
            everyRow = true;
            n += run;
            continue;
        }
        if (const auto* step = std::get_if<ListChange::RowStep>(steps[n])) {
            applyRow(*step, forward, events);
            firstRow = std::min(firstRow, step->row);
            lastRow = std::max(lastRow, step->row + 1);
            changedRow = std::min(changedRow, step->row);
        } else if (const auto* move = std::get_if<ListChange::MoveStep>(steps[n])) {
            forward ? applyMove(move->from, move->to, events)
                    : applyMove(move->to, move->from, events);
            changedRow = std::min(changedRow, forward ? move->to : move->from);
            everyRow = true;
        } else {
            const auto& all = std::get<ListChange::ReplaceAllStep>(*steps[n]);
            const ListSnapshot& from = forward ? *all.before : *all.after;
            const ListSnapshot& to = forward ? *all.after : *all.before;
            if (const int differs = firstDifference(from, to); differs >= 0)
                changedRow = std::min(changedRow, differs);
            applyAll(to, events);
            everyRow = true;
        }
        ++n;
    }
    Applied applied;
    applied.changedRow = changedRow == std::numeric_limits<int>::max()
                             ? -1
                             : std::min(changedRow, std::max(entryCount() - 1, 0));
    applied.modifiedFlipped = isModified() != wasModified;
    if (everyRow || differsFromLoaded() != wasMarking) {
        applied.lastMark = entryCount();
    } else if (firstRow <= lastRow) {
        applied.firstMark = firstRow;
        applied.lastMark = std::min(lastRow, entryCount());
    }
    return applied;
}

int ListEngine::firstDifference(const ListSnapshot& before, const ListSnapshot& after) const {
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (table_.entryOf(before, i) != table_.entryOf(after, i)) return static_cast<int>(i);
    }
    return before.size() == after.size() ? -1 : static_cast<int>(common);
}

void ListEngine::applyRowRun(std::span<const ListChange::RowStep* const> run, bool forward,
                             RowEvents& events) {
    const bool inserts = *insertsRow(*run.front(), forward);
    // Positions in rising order, and whether they are one block the view can take as such.
    std::vector<std::size_t> positions;
    positions.reserve(run.size());
    for (const auto* step : run) positions.push_back(static_cast<std::size_t>(step->row));
    if (!inserts) std::ranges::reverse(positions);
    const bool block = positions.back() - positions.front() + 1 == positions.size();
    const int first = static_cast<int>(positions.front());
    const int last = static_cast<int>(positions.back());
    if (block && inserts)
        events.aboutToInsert(first, last);
    else if (block)
        events.aboutToRemove(first, last);
    else
        events.aboutToReset();

    if (inserts) {
        std::vector<EntryTable::NewRow> made;
        made.reserve(run.size());
        for (const auto* step : run) {
            const ListRow& row = forward ? *step->after : *step->before;
            made.push_back({row.entry, row.origin});
        }
        table_.insert(positions, made);
    } else {
        table_.erase(positions);
    }
    // The edit records go with their rows, the empty last row's too; a row taken out
    // takes its record with it. They are few, and walked beside the positions.
    std::map<int, RowEdit> edits;
    std::size_t next = 0;
    int shift = 0;
    for (auto& [row, edit] : edits_) {
        if (inserts) {
            for (; next < positions.size() &&
                   positions[next] <= static_cast<std::size_t>(row + shift);
                 ++next)
                ++shift;
        } else {
            for (; next < positions.size() && positions[next] < static_cast<std::size_t>(row);
                 ++next)
                --shift;
            if (next < positions.size() && positions[next] == static_cast<std::size_t>(row))
                continue;
        }
        edits.emplace(row + shift, std::move(edit));
    }
    edits_.swap(edits);
    recountAll();

    if (block && inserts)
        events.inserted();
    else if (block)
        events.removed();
    else
        events.reset();
}

void ListEngine::countRow(std::size_t i, int sign) {
    const bool fromList = i < table_.size() && table_.origin(i) >= 0;
    if (sign < 0) {
        loaded_.forget(table_, i);
        saved_.forget(table_, i);
        if (fromList) --present_;
    } else {
        loaded_.count(table_, i);
        saved_.count(table_, i);
        if (fromList) ++present_;
    }
}

void ListEngine::setRow(std::size_t i, const ListRow& row) {
    countRow(i, -1);
    table_.set(i, row.entry, row.origin);
    countRow(i, +1);
}

void ListEngine::recountAll() {
    loaded_.recount(table_);
    saved_.recount(table_);
    present_ = 0;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (table_.origin(i) >= 0) ++present_;
    }
}

void ListEngine::applyRow(const ListChange::RowStep& step, bool forward, RowEvents& events) {
    const int row = step.row;
    const auto i = static_cast<std::size_t>(row);
    const auto& from = forward ? step.before : step.after;
    const auto& to = forward ? step.after : step.before;
    const auto& cells = forward ? step.cellsAfter : step.cellsBefore;
    const bool atEnd = step.inPlace && row == (from ? entryCount() - 1 : entryCount());
    if (from && !to && atEnd) {
        // The entry shows empty first, so that it can go as the empty row after it.
        editRecord(row).cells = std::pair<QString, QString>();
        events.changed(row);
        countRow(i, -1);
        events.aboutToRemove(row + 1, row + 1);
        table_.erase(table_.size() - 1);
        edits_.erase(row + 1);
        events.removed();
        editRecord(row).cells.reset();
        return;
    }
    if (!from && to && atEnd) {
        events.aboutToInsert(row + 1, row + 1);
        table_.insert(table_.size(), {}, -1);
        events.inserted();
        countRow(i, +1);
    }
    // What the row held before this change is its original if it has none yet.
    RowEdit& edit = editRecord(row);
    setRow(i, *to);
    edit.cells = cells;
    events.changed(row);
}

void ListEngine::applyMove(int from, int to, RowEvents& events) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for (int r = low; r <= high; ++r) countRow(static_cast<std::size_t>(r), -1);
    events.aboutToMove(from, to > from ? to + 1 : to);
    table_.move(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    // What a row was typed and held before its edit go with it.
    std::map<int, RowEdit> edits;
    for (auto& [row, edit] : edits_) {
        const int moved = row == from               ? to
                          : row < low || row > high ? row
                          : from < to               ? row - 1
                                                    : row + 1;
        edits.emplace(moved, std::move(edit));
    }
    edits_.swap(edits);
    events.moved();
    for (int r = low; r <= high; ++r) countRow(static_cast<std::size_t>(r), +1);
}

void ListEngine::applyAll(const ListSnapshot& list, RowEvents& events) {
    events.aboutToReset();
    table_.restore(list);
    edits_.clear();
    recountAll();
    events.reset();
}

ListEngine::RowMark ListEngine::rowMark(int row) const {
    if (!isEntryRow(row) || !differsFromLoaded()) return RowMark::None;
    const auto i = static_cast<std::size_t>(row);
    const int origin = table_.origin(i);
    if (origin < 0) return RowMark::Added;
    if (table_[i] != table_.loaded(static_cast<std::size_t>(origin))) return RowMark::Changed;
    return inLoadedOrder(row) ? RowMark::None : RowMark::Moved;
}

bool ListEngine::inLoadedOrder(int row) const {
    if (inLoadedOrder_.size() != table_.size()) {
        // The longest run of entries as read whose origins rise, found from the end
        // (patience sorting on falling origins), so that of two entries that traded places
        // the later one is out of order, as the comparison of the lists finds it too.
        // tails[n] is the row that begins the best run of length n + 1.
        std::vector<std::size_t> tails;
        std::vector<std::ptrdiff_t> next(table_.size(), -1);
        for (std::size_t i = table_.size(); i-- > 0;) {
            if (!isAsRead(i)) continue;
            const int origin = table_.origin(i);
            const auto place = std::ranges::lower_bound(
                tails, -origin, {}, [this](std::size_t t) { return -table_.origin(t); });
            if (place != tails.begin()) next[i] = static_cast<std::ptrdiff_t>(*(place - 1));
            if (place == tails.end())
                tails.push_back(i);
            else
                *place = i;
        }
        inLoadedOrder_.assign(table_.size(), false);
        for (auto i = tails.empty() ? std::ptrdiff_t{-1}
                                    : static_cast<std::ptrdiff_t>(tails.back());
             i >= 0; i = next[static_cast<std::size_t>(i)])
            inLoadedOrder_[static_cast<std::size_t>(i)] = true;
    }
    return inLoadedOrder_[static_cast<std::size_t>(row)];
}

bool ListEngine::isAsRead(std::size_t i) const {
    const int origin = table_.origin(i);
    return origin >= 0 && table_[i] == table_.loaded(static_cast<std::size_t>(origin));
}

int ListEngine::deletedCount() const {
    if (!differsFromLoaded()) return 0;
    return static_cast<int>(table_.loadedSize()) - present_;
}
