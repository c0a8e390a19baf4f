#include "TagDocument.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <string_view>

#include "FieldNames.h"
#include "FileNames.h"
#include "LineFile.h"
#include "ListChangeCommand.h"
#include "ListComparison.h"
#include "LocalNames.h"
#include "PatchName.h"
#include "PictureCell.h"
#include "ReadOutcomeText.h"
#include "ReadSoundTags.h"
#include "SeparatorSplit.h"
#include "TagText.h"

namespace {
const std::string kSeparator = "=";

// The part of entry a column shows, untrimmed; an entry without "=" is all name.
std::string_view entryPart(std::string_view entry, int column) {
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (column == TagDocument::kField) return halves ? halves->name : entry;
    return halves ? halves->value : std::string_view();
}

// A picture's thumbnail fits a table row.
constexpr int kThumbnailHeight = 20;

// The screen's device pixels a logical pixel, or 1 where there is no screen (a program
// without a window, such as a test of the document alone).
qreal screenPixelRatio() {
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return gui ? gui->devicePixelRatio() : 1.0;
}

QString reasonSuffix(const ReadOutcome& outcome) {
    return QStringLiteral(" \u2014 ") + readOutcomeText(outcome);
}

std::vector<int> entryRowsOf(const std::vector<int>& rows, int entries) {
    std::vector<int> kept;
    for (const int row : rows) {
        if (row >= 0 && row < entries) kept.push_back(row);
    }
    std::ranges::sort(kept);
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

// Whether step, applied in this direction, inserts a row (true), removes one (false), or
// neither (nothing).
std::optional<bool> insertsRow(const ListChange::Step& step, bool forward) {
    if (step.kind != ListChange::Step::Kind::Row || step.inPlace) return std::nullopt;
    const bool from = forward ? step.before.has_value() : step.after.has_value();
    const bool to = forward ? step.after.has_value() : step.before.has_value();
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
    std::size_t end = n + 1;
    while (
        end < steps.size() && insertsRow(*steps[end], forward) == inserts &&
        (*inserts ? steps[end]->row > steps[end - 1]->row : steps[end]->row < steps[end - 1]->row))
        ++end;
    return end - n;
}
}  // namespace

TagDocument::TagDocument(QObject* parent) : QObject(parent) { takeListAsLoaded(); }

// "song.flac (id 42)* — Velmora": the file whose tags are shown, the caller's sound id,
// and the modified mark Qt puts in place of [*].
QString TagDocument::windowTitle() const {
    QString title = soundPath_.empty() ? QString() : localNameText(fileNameOf(soundPath_));
    if (!soundId_.empty()) title += tr(" (id %1)").arg(QString::fromUtf8(soundId_));
    const QString application = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? application + QStringLiteral("[*]")
                           : title + QStringLiteral("[*] \u2014 ") + application;
}

bool TagDocument::canOpenSound() const {
    return !soundPath_.empty() && QFileInfo::exists(localNameText(soundPath_));
}

std::string TagDocument::proposedPatchName() const {
    return ::proposedPatchName(soundPath_, soundId_);
}

LoadedTags TagDocument::read(const std::string& path) const {
    LoadedTags loaded;
    loaded.path = path;
    loaded.outcome = readSoundComments(soundFormatOf(path), path, loaded.entries);
    if (soundFormatOf(path) == SoundFormat::Flac && loaded.replacing())
        loaded.pictures = readFlacPictureBlocks(path);
    return loaded;
}

void TagDocument::take(LoadedTags loaded, SoundIdRule rule) {
    takeWithSoundId(std::move(loaded), rule == SoundIdRule::ClearWhenReplaced
                                           ? std::optional<std::string>(std::string())
                                           : std::nullopt);
}

void TagDocument::takeAs(LoadedTags loaded, std::string soundId) {
    takeWithSoundId(std::move(loaded), std::move(soundId));
}

void TagDocument::takeWithSoundId(LoadedTags loaded, std::optional<std::string> soundId) {
    const ReadOutcome& outcome = loaded.outcome;
    if (outcome.status == ReadStatus::IoFailed) return;
    QString status = tr("Tag from %1").arg(localNameText(loaded.path));
    QStringList paths{localNameText(loaded.path)};
    if (!loaded.replacing()) {
        status += reasonSuffix(outcome);
        if (!soundPath_.empty() && soundPath_ != loaded.path) {
            status += tr("; the tags shown are still those of %1").arg(localNameText(soundPath_));
            paths << localNameText(soundPath_);
        }
        emit statusMessage(status, paths);
        // Nothing changed here, but the sound file shown may have gone meanwhile.
        emit soundChanged();
        return;
    }
    // A load that did not read the whole list must never pass for one that did.
    if (!outcome.readWhole()) status += reasonSuffix(outcome);
    if (outcome.readWhole() && !outcome.vendor)
        status += QStringLiteral(" \u2014 ") + tr("no comment block");
    soundPath_ = std::move(loaded.path);
    if (soundId) soundId_ = std::move(*soundId);
    lastOutcome_ = outcome;
    filePictures_ = std::move(loaded.pictures);
    replaceLoadedList([&loaded](EntryTable& table) { table.load(std::move(loaded.entries)); });
    emit statusMessage(status, paths);
    emit soundChanged();
}

std::optional<QString> TagDocument::replaceQuestion(const LoadedTags& loaded) const {
    if (!loaded.replacing()) return std::nullopt;
    return unwrittenQuestion(Unwritten::Replaced);
}

std::optional<IoProblem> TagDocument::processCommandLine(
    const std::vector<std::string>& arguments) {
    auto load = [this](const std::string& path) -> std::optional<IoProblem> {
        LoadedTags loaded = read(path);
        if (loaded.outcome.status == ReadStatus::IoFailed) return loaded.outcome.io;
        take(std::move(loaded));
        return std::nullopt;
    };
    // "velmora FILE" opens FILE, as desktops and other editors start a program; only
    // alone, so that a caller's options keep their meaning whatever follows them.
    if (arguments.size() == 2 && !arguments[1].empty() && arguments[1].front() != '-')
        return load(arguments[1]);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        if (argument == "--import-tag-from") {
            if (auto failure = load(value)) return failure;
        }
        if (argument == "--sound-id") {
            soundId_ = value;
            emit soundChanged();
        }
    }
    return std::nullopt;
}

void TagDocument::setLoadedList(TagList entries) {
    lastOutcome_ = ReadOutcome(ReadStatus::Read, entries.size(), {});
    lastOutcome_.vendor = std::string();
    replaceLoadedList([&entries](EntryTable& table) { table.load(entries); });
}

void TagDocument::takeListOfMissingFile(const std::string& path, const std::string& soundId,
                                        TagList entries, std::string audioIdentity) {
    soundPath_ = path;
    soundId_ = soundId;
    filePictures_ = {};
    lastOutcome_ = ReadOutcome(ReadStatus::Read, entries.size(), {});
    lastOutcome_.vendor = std::string();
    lastOutcome_.audioIdentity = std::move(audioIdentity);
    replaceLoadedList([&entries](EntryTable& table) { table.load(entries); });
    emit statusMessage(tr("Tag from %1").arg(localNameText(path)) + QStringLiteral(" \u2014 ") +
                           tr("the file is no longer there: its list as loaded comes from the "
                              "journal of unsaved changes"),
                       {localNameText(path)});
    emit soundChanged();
}

void TagDocument::replaceLoadedList(const std::function<void(EntryTable&)>& load) {
    // A load replaces the list: there are no edits of it yet, and no history.
    const bool wasModified = isModified();
    emit aboutToBeReset();
    // The history refers to the list as read, which goes.
    undoStack_.clear();
    load(table_);
    takeListAsLoaded();
    emit reset();
    if (wasModified) emit modifiedChanged(false);
    emit marksChanged(0, entryCount());
}

bool TagDocument::writePatch(const std::string& fileName, WriteProblem& problem) {
    if (!saveLinesToFile(fileName, entryViews(), problem)) return false;
    const bool wasModified = isModified();
    saved_.resetToCurrent(table_);
    if (wasModified) emit modifiedChanged(false);
    emit patchWritten();
    return true;
}

QString TagDocument::partialListWarning() const {
    if (lastOutcome_.readWhole()) return {};
    const int shown = entryCount();
    const QString reason = readOutcomeText(lastOutcome_);
    const QString entries =
        shown == 1 ? tr("the 1 entry shown") : tr("the %n entries shown", nullptr, shown);
    return tr("The tags of %1 were not read whole (%2). The patch will hold only %3. Write the "
              "patch anyway?")
        .arg(localNameText(soundPath_), reason, entries);
}

std::optional<QString> TagDocument::unwrittenQuestion(Unwritten occasion) const {
    if (!isModified()) return std::nullopt;
    const QString question =
        occasion == Unwritten::Replaced  ? tr("Write a patch before they are replaced?")
        : occasion == Unwritten::Emptied ? tr("Write a patch before the list is emptied?")
                                         : tr("Write a patch before closing?");
    return tr("The tags were edited since a patch was last written.") + QLatin1Char(' ') + question;
}

void TagDocument::takeListAsLoaded() {
    forgetEdits();
    inLoadedOrder_.clear();
    present_ = entryCount();
    loaded_.resetToLoaded(table_);
    saved_.resetToLoaded(table_);
}

std::string_view TagDocument::cellBytes(int row, int column) const {
    return isEntryRow(row) ? entryPart(entry(row), column) : std::string_view();
}

std::pair<QString, QString> TagDocument::splitCells(int row) const {
    if (!isEntryRow(row)) return {};
    const std::string_view entry = this->entry(row);
    const TagEncoding encoding = tagEncodingOf(entry);
    const auto [name, value] = splitPair(kSeparator, entry);
    return {decodeTagText(name, encoding), decodeTagText(value, encoding)};
}

const std::pair<QString, QString>* TagDocument::typedCells(int row) const {
    const auto edit = edits_.find(row);
    return edit != edits_.end() && edit->second.cells ? &*edit->second.cells : nullptr;
}

std::pair<QString, QString> TagDocument::cellTexts(int row) const {
    const auto* typed = typedCells(row);
    return typed ? *typed : splitCells(row);
}

TagDocument::RowEdit& TagDocument::editOf(int row) {
    auto edit = edits_.find(row);
    if (edit == edits_.end()) {
        edit =
            edits_
                .emplace(row, RowEdit{isEntryRow(row) ? std::optional(listRow(row)) : std::nullopt,
                                      cellTexts(row),
                                      {}})
                .first;
    }
    return edit->second;
}

// Each half of the entry as the user left it: the editor's text in UTF-8 where its cell
// differs from what the row showed before its first edit, otherwise the bytes it had.
std::string TagDocument::entryOf(const RowEdit& edit, const std::pair<QString, QString>& cells) {
    const std::string_view was = edit.original ? std::string_view(edit.original->entry) : "";
    const std::string name = cells.first == edit.originalCells.first
                                 ? std::string(entryPart(was, kField))
                                 : encodeTagText(cells.first);
    const std::string value = cells.second == edit.originalCells.second
                                  ? std::string(entryPart(was, kValue))
                                  : encodeTagText(cells.second);
    return name + kSeparator + value;
}

ListChange::Step TagDocument::cellStep(int row, int column, const QString& text) {
    const RowEdit& edit = editOf(row);
    auto cells = cellTexts(row);
    (column == kField ? cells.first : cells.second) = text;
    ListChange::Step step;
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

ListRow TagDocument::listRow(int row) const {
    const auto i = static_cast<std::size_t>(row);
    return {std::string(table_[i]), table_.origin(i)};
}

void TagDocument::startCellSession() { ++session_; }

void TagDocument::setCellText(int row, int column, const QString& text) {
    if (row < 0 || row > entryCount() || (column != kField && column != kValue)) return;
    ListChange::Step step = cellStep(row, column, text);
    if (step.before == step.after && step.cellsBefore == step.cellsAfter) return;
    step.inPlace = true;
    push(column == kField ? tr("Edit Field") : tr("Edit Value"), {{std::move(step)}}, session_);
}

void TagDocument::push(const QString& text, ListChange change, int session) {
    undoStack_.push(new ListChangeCommand(*this, text, std::move(change), session));
}

void TagDocument::apply(const ListChange& change, Direction direction) {
    // Which rows kept the loaded order changes with rows inserted, removed or moved, and
    // with a row whose entry becomes or stops being the one read; not with a keystroke
    // that leaves it as it was.
    const auto asRead = [this](const std::optional<ListRow>& row) {
        return row && row->origin >= 0 &&
               row->entry == table_.loaded(static_cast<std::size_t>(row->origin));
    };
    if (!std::ranges::all_of(change.steps, [&asRead](const ListChange::Step& step) {
            return step.kind == ListChange::Step::Kind::Row && step.inPlace && step.before &&
                   step.after && asRead(step.before) == asRead(step.after);
        }))
        inLoadedOrder_.clear();
    const bool wasModified = isModified();
    const bool wasMarking = loaded_.differs(table_);
    // The row headers to repaint: the rows set, unless the marks change everywhere.
    int firstRow = entryCount();
    int lastRow = 0;
    bool everyRow = false;
    const bool forward = direction == Direction::Forward;
    std::vector<const ListChange::Step*> steps;
    steps.reserve(change.steps.size());
    for (const auto& step : change.steps) steps.push_back(&step);
    if (!forward) std::ranges::reverse(steps);
    // The first row the change leaves different, for the view to show.
    int changedRow = std::numeric_limits<int>::max();
    for (std::size_t n = 0; n < steps.size();) {
        const auto& step = *steps[n];
        if (const std::size_t run = rowRunLength(steps, n, forward); run > 0) {
            for (const auto* inRun : std::span(steps).subspan(n, run))
                changedRow = std::min(changedRow, inRun->row);
            applyRowRun(std::span(steps).subspan(n, run), forward);
            everyRow = true;
            n += run;
            continue;
        }
        switch (step.kind) {
            case ListChange::Step::Kind::Row:
                applyRow(step, forward);
                firstRow = std::min(firstRow, step.row);
                lastRow = std::max(lastRow, step.row + 1);
                changedRow = std::min(changedRow, step.row);
                break;
            case ListChange::Step::Kind::Move:
                forward ? applyMove(step.row, step.to) : applyMove(step.to, step.row);
                changedRow = std::min(changedRow, forward ? step.to : step.row);
                everyRow = true;
                break;
            case ListChange::Step::Kind::ReplaceAll: {
                const ListSnapshot& from = forward ? *step.allBefore : *step.allAfter;
                const ListSnapshot& to = forward ? *step.allAfter : *step.allBefore;
                if (const int differs = firstDifference(from, to); differs >= 0)
                    changedRow = std::min(changedRow, differs);
                applyAll(to);
                everyRow = true;
                break;
            }
        }
        ++n;
    }
    lastChangedRow_ = changedRow == std::numeric_limits<int>::max()
                          ? -1
                          : std::min(changedRow, std::max(entryCount() - 1, 0));
    if (isModified() != wasModified) emit modifiedChanged(!wasModified);
    if (everyRow || loaded_.differs(table_) != wasMarking)
        emit marksChanged(0, entryCount());
    else if (firstRow <= lastRow)
        emit marksChanged(firstRow, std::min(lastRow, entryCount()));
    else
        emit marksChanged(0, -1);
}

int TagDocument::firstDifference(const ListSnapshot& before, const ListSnapshot& after) const {
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (table_.entryOf(before, i) != table_.entryOf(after, i)) return static_cast<int>(i);
    }
    return before.size() == after.size() ? -1 : static_cast<int>(common);
}

void TagDocument::applyRowRun(std::span<const ListChange::Step* const> run, bool forward) {
    const bool inserts = *insertsRow(*run.front(), forward);
    // Rows in rising order, and whether they are one block the view can take as such.
    std::vector<int> rows;
    rows.reserve(run.size());
    for (const auto* step : run) rows.push_back(step->row);
    if (!inserts) std::ranges::reverse(rows);
    const bool block = rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
    if (block && inserts)
        emit rowsAboutToBeInserted(rows.front(), rows.back());
    else if (block)
        emit rowsAboutToBeRemoved(rows.front(), rows.back());
    else
        emit aboutToBeReset();

    std::vector<EntryTable::Row>& list = table_.rows();
    const std::size_t total =
        list.size() + (inserts ? rows.size() : 0) - (inserts ? 0 : rows.size());
    std::vector<EntryTable::Row> result;
    result.reserve(total);
    // The edit records go with their rows; they are few, and walked beside the rows.
    std::map<int, RowEdit> edits;
    auto edit = edits_.begin();
    auto keep = [&](std::size_t old) {
        for (; edit != edits_.end() && edit->first < static_cast<int>(old); ++edit) {
        }
        if (edit != edits_.end() && edit->first == static_cast<int>(old))
            edits.emplace(static_cast<int>(result.size()), std::move(edit->second));
        result.push_back(list[old]);
    };
    std::size_t next = 0;  // the next of rows
    std::size_t old = 0;   // the next entry of the list as it was
    if (inserts) {
        for (std::size_t i = 0; i < total; ++i) {
            if (next < rows.size() && static_cast<std::size_t>(rows[next]) == i) {
                const auto& step = *run[next++];
                const ListRow& row = forward ? *step.after : *step.before;
                result.push_back(table_.makeRow(row.entry, row.origin));
            } else {
                keep(old++);
            }
        }
    } else {
        for (; old < list.size(); ++old) {
            if (next < rows.size() && static_cast<std::size_t>(rows[next]) == old) {
                ++next;
                table_.release(list[old]);
                continue;
            }
            keep(old);
        }
    }
    // The empty last row keeps what it holds.
    if (auto last = edits_.find(static_cast<int>(list.size())); last != edits_.end())
        edits.emplace(static_cast<int>(result.size()), std::move(last->second));
    list.swap(result);
    edits_.swap(edits);
    pictures_.clear();
    recountAll();

    if (block && inserts)
        emit rowsInserted();
    else if (block)
        emit rowsRemoved();
    else
        emit reset();
}

void TagDocument::countRow(std::size_t i, int sign) {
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

void TagDocument::setRow(std::size_t i, const ListRow& row) {
    countRow(i, -1);
    table_.set(i, row.entry, row.origin);
    countRow(i, +1);
}

void TagDocument::recountAll() {
    loaded_.recount(table_);
    saved_.recount(table_);
    present_ = static_cast<int>(std::ranges::count_if(
        table_.rows(), [](const EntryTable::Row& row) { return row.origin >= 0; }));
}

void TagDocument::applyRow(const ListChange::Step& step, bool forward) {
    const int row = step.row;
    const auto i = static_cast<std::size_t>(row);
    const auto& from = forward ? step.before : step.after;
    const auto& to = forward ? step.after : step.before;
    const auto& cells = forward ? step.cellsAfter : step.cellsBefore;
    const bool atEnd = step.inPlace && row == (from ? entryCount() - 1 : entryCount());
    if (from && !to && atEnd) {
        // The entry shows empty first, so that it can go as the empty row after it.
        editOf(row).cells = std::pair<QString, QString>();
        emit rowChanged(row);
        countRow(i, -1);
        emit rowsAboutToBeRemoved(row + 1, row + 1);
        table_.release(table_.rows().back());
        table_.rows().pop_back();
        edits_.erase(row + 1);
        emit rowsRemoved();
        editOf(row).cells.reset();
        pictures_.remove(row);
        return;
    }
    if (!from && to && atEnd) {
        emit rowsAboutToBeInserted(row + 1, row + 1);
        table_.rows().push_back(table_.makeRow({}, -1));
        emit rowsInserted();
        countRow(i, +1);
    }
    // What the row held before this change is its original if it has none yet.
    RowEdit& edit = editOf(row);
    setRow(i, *to);
    pictures_.remove(row);
    edit.cells = cells;
    emit rowChanged(row);
}

void TagDocument::forgetEdits() {
    edits_.clear();
    pictures_.clear();
}

void TagDocument::applyMove(int from, int to) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for (int r = low; r <= high; ++r) countRow(static_cast<std::size_t>(r), -1);
    emit rowAboutToBeMoved(from, to > from ? to + 1 : to);
    std::vector<EntryTable::Row>& list = table_.rows();
    if (from < to)
        std::rotate(list.begin() + low, list.begin() + low + 1, list.begin() + high + 1);
    else
        std::rotate(list.begin() + low, list.begin() + high, list.begin() + high + 1);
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
    pictures_.clear();
    emit rowMoved();
    for (int r = low; r <= high; ++r) countRow(static_cast<std::size_t>(r), +1);
}

void TagDocument::applyAll(const ListSnapshot& list) {
    emit aboutToBeReset();
    table_.restore(list);
    forgetEdits();
    recountAll();
    emit reset();
}

void TagDocument::forgetTypedTexts() {
    emit aboutToBeReset();
    forgetEdits();
    emit reset();
}

void TagDocument::clearEntries() {
    if (entryCount() == 0) return;
    push(tr("New"),
         {{ListChange::replaceAll(table_.snapshot(), std::make_shared<ListSnapshot>())}});
}

void TagDocument::insertEmptyEntry(int row) {
    if (!isEntryRow(row)) return;
    push(tr("Insert Row"), {{ListChange::insert(row, ListRow{})}});
}

void TagDocument::deleteEntries(const std::vector<int>& rows, const QString& name) {
    ListChange change;
    const std::vector<int> kept = entryRowsOf(rows, entryCount());
    for (auto r = kept.rbegin(); r != kept.rend(); ++r)
        change.steps.push_back(ListChange::remove(*r, listRow(*r)));
    if (!change.steps.empty()) push(name, std::move(change));
}

std::vector<int> TagDocument::moveEntries(const std::vector<int>& rows, int delta) {
    std::vector<int> kept = entryRowsOf(rows, entryCount());
    std::vector<int> after;
    ListChange change;
    if (delta < 0) {
        int limit = 0;
        for (const int r : kept) {
            const bool moves = r > limit;
            if (moves) change.steps.push_back(ListChange::move(r, r - 1));
            after.push_back(moves ? r - 1 : r);
            limit = moves ? r : r + 1;
        }
    } else {
        int limit = entryCount() - 1;
        for (auto r = kept.rbegin(); r != kept.rend(); ++r) {
            const bool moves = *r < limit;
            if (moves) change.steps.push_back(ListChange::move(*r, *r + 1));
            after.push_back(moves ? *r + 1 : *r);
            limit = moves ? *r : *r - 1;
        }
    }
    if (!change.steps.empty())
        push(delta < 0 ? tr("Move Row Up") : tr("Move Row Down"), std::move(change));
    return after;
}

int TagDocument::pasteLines(int row, const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    TagList entries;
    for (const QString& line : text.split(lineEnd, Qt::SkipEmptyParts))
        entries.push_back(encodeTagText(line));
    return pasteEntries(row, std::move(entries));
}

int TagDocument::pasteEntries(int row, TagList entries) {
    int at = std::clamp(row, 0, entryCount());
    ListChange change;
    change.steps.reserve(entries.size());
    // Rising rows, so that the whole paste is applied in one pass.
    for (std::string& entry : entries)
        change.steps.push_back(ListChange::insert(at++, ListRow{std::move(entry), -1}));
    const int count = static_cast<int>(change.steps.size());
    if (count > 0) push(tr("Paste"), std::move(change));
    return count;
}

void TagDocument::setEntryValue(int row, const QString& value) {
    if (!isEntryRow(row) || cellTexts(row).second == value) return;
    ListChange::Step step = cellStep(row, kValue, value);
    if (step.before == step.after && step.cellsBefore == step.cellsAfter) return;
    push(tr("Edit Value"), {{std::move(step)}});
}

std::string TagDocument::entryWithValue(int row, const QString& value) const {
    if (!isEntryRow(row)) return {};
    const auto found = edits_.find(row);
    const RowEdit edit =
        found != edits_.end() ? found->second : RowEdit{listRow(row), cellTexts(row), {}};
    auto cells = cellTexts(row);
    cells.second = value;
    if (cells == edit.originalCells && edit.original) return edit.original->entry;
    return entryOf(edit, cells);
}

void TagDocument::appendEntry(const std::string& entry, const QString& name) {
    push(name, {{ListChange::insert(entryCount(), ListRow{entry, -1})}});
}

void TagDocument::revertToLoaded() {
    const bool typed =
        std::ranges::any_of(edits_, [](const auto& edit) { return edit.second.cells.has_value(); });
    if (!loaded_.differs(table_) && !typed) return;
    push(tr("Revert to File"),
         {{ListChange::replaceAll(table_.snapshot(), table_.loadedSnapshot())}});
}

void TagDocument::replaceList(TagList entries, const QString& name) {
    const std::vector<std::string_view> loaded = loadedEntryViews();
    const ListComparison comparison = compareLists(loaded, viewsOf(entries));
    auto after = std::make_shared<ListSnapshot>();
    after->rows.resize(entries.size());
    for (const ListComparison::Row& row : comparison.rows) {
        if (row.after < 0) continue;
        std::string& entry = entries[static_cast<std::size_t>(row.after)];
        EntryTable::Row& made = after->rows[static_cast<std::size_t>(row.after)];
        made.origin = row.before;
        if (row.before >= 0 && entry == loaded[static_cast<std::size_t>(row.before)]) continue;
        made.own = static_cast<std::uint32_t>(after->own.size());
        after->own.push_back(std::move(entry));
    }
    push(name, {{ListChange::replaceAll(table_.snapshot(), std::move(after))}});
}

TagList TagDocument::entriesOf(const std::vector<int>& rows) const {
    TagList entries;
    for (const int row : entryRowsOf(rows, entryCount())) entries.emplace_back(entry(row));
    return entries;
}

const PictureCell* TagDocument::pictureCell(int row) const {
    if (!isEntryRow(row)) return nullptr;
    auto cached = pictures_.constFind(row);
    if (cached == pictures_.constEnd())
        cached = pictures_.insert(
            row, PictureCell::of(entry(row), kThumbnailHeight, screenPixelRatio()));
    return cached->has_value() ? &**cached : nullptr;
}

QString TagDocument::rowProblem(int row) const {
    if (!isEntryRow(row)) return {};
    const QString problem = entryProblem(entry(row));
    if (!problem.isEmpty()) return problem;
    const PictureCell* picture = pictureCell(row);
    return picture ? picture->error : QString();
}

QStringList TagDocument::fieldCompletions() const { return fieldNameCompletions(entryViews()); }

bool TagDocument::isModified() const { return saved_.differs(table_); }

TagList TagDocument::entries() const {
    TagList list;
    list.reserve(table_.size());
    for (std::size_t i = 0; i < table_.size(); ++i) list.emplace_back(table_[i]);
    return list;
}

std::vector<std::string_view> TagDocument::entryViews() const {
    std::vector<std::string_view> views;
    views.reserve(table_.size());
    for (std::size_t i = 0; i < table_.size(); ++i) views.push_back(table_[i]);
    return views;
}

std::vector<std::string_view> TagDocument::loadedEntryViews() const {
    std::vector<std::string_view> views;
    views.reserve(table_.loadedSize());
    for (std::size_t i = 0; i < table_.loadedSize(); ++i) views.push_back(table_.loaded(i));
    return views;
}

QList<RowProblem> TagDocument::editedRowProblems() const {
    QList<RowProblem> problems;
    for (int row = 0; row < entryCount(); ++row) {
        if (rowMark(row) == RowMark::None) continue;
        if (QString problem = rowProblem(row); !problem.isEmpty())
            problems.append({row, std::move(problem)});
    }
    return problems;
}

std::string_view TagDocument::loadedEntryOf(int row) const {
    const int origin = isEntryRow(row) ? table_.origin(static_cast<std::size_t>(row)) : -1;
    return origin < 0 ? std::string_view() : table_.loaded(static_cast<std::size_t>(origin));
}

TagDocument::RowMark TagDocument::rowMark(int row) const {
    if (!isEntryRow(row) || !loaded_.differs(table_)) return RowMark::None;
    const int origin = table_.origin(static_cast<std::size_t>(row));
    if (origin < 0) return RowMark::Added;
    if (entry(row) != table_.loaded(static_cast<std::size_t>(origin))) return RowMark::Changed;
    return inLoadedOrder(row) ? RowMark::None : RowMark::Moved;
}

bool TagDocument::inLoadedOrder(int row) const {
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

bool TagDocument::isAsRead(std::size_t i) const {
    const int origin = table_.origin(i);
    return origin >= 0 && table_[i] == table_.loaded(static_cast<std::size_t>(origin));
}

int TagDocument::deletedCount() const {
    if (!loaded_.differs(table_)) return 0;
    return static_cast<int>(table_.loadedSize()) - present_;
}
