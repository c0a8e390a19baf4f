/*
 * Holds the tags of one sound file as an editable list and tells the views what happens to it
 * through signals. Loading goes in two steps, read() and then a take function, so that a caller
 * can ask about unwritten edits in between. Edits are built as a ListChange and pushed on the undo
 * stack; apply() hands the change to the engine, and a Relay passes the engine's row events on as
 * signals. A load goes around the stack and empties it, because its commands refer to the list
 * that is being replaced. Picture problems are cached by row number and dropped whenever rows
 * shift.
 */
#include "TagDocument.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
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
// The part of entry a column shows, untrimmed; an entry without "=" is all name.
std::string_view entryPart(std::string_view entry, int column) {
    // Both parts are views into entry, so they last only as long as its bytes do.
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (column == TagDocument::kField) return halves ? halves->name : entry;
    return halves ? halves->value : std::string_view();
}

QString reasonSuffix(const ReadOutcome& outcome) {
    return QStringLiteral(" \u2014 ") + readOutcomeText(outcome);
}

// Makes a list of selected rows fit to build changes from: sorted, each row once, and without rows
// outside the list. With 5 entries, {4, 1, 1, 9} becomes {1, 4}. The callers rely on the rising
// order.
std::vector<int> entryRowsOf(const std::vector<int>& rows, int entries) {
    std::vector<int> kept;
    for (const int row : rows) {
        if (row >= 0 && row < entries) kept.push_back(row);
    }
    std::ranges::sort(kept);
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

}  // namespace

// Passes the engine's account of the rows as they change on as the document's signals,
// the picture problems forgotten first for rows that are no longer where they were.
class TagDocument::Relay final : public ListEngine::RowEvents {
public:
    explicit Relay(TagDocument& document) : document_(document) {}

    void aboutToInsert(int first, int last) override {
        emit document_.rowsAboutToBeInserted(first, last);
    }
    void inserted() override {
        // Cleared before the signal, since a view may ask rowProblem() while it handles the signal
        // and would get another row's answer.
        document_.pictureProblems_.clear();
        emit document_.rowsInserted();
    }
    void aboutToRemove(int first, int last) override {
        emit document_.rowsAboutToBeRemoved(first, last);
    }
    void removed() override {
        document_.pictureProblems_.clear();
        emit document_.rowsRemoved();
    }
    void aboutToMove(int from, int destination) override {
        emit document_.rowAboutToBeMoved(from, destination);
    }
    void moved() override {
        document_.pictureProblems_.clear();
        emit document_.rowMoved();
    }
    void aboutToReset() override { emit document_.aboutToBeReset(); }
    void reset() override {
        document_.pictureProblems_.clear();
        emit document_.reset();
    }
    // A change in place shifts no row, so only this row's cached problem is out of date.
    void changed(int row) override {
        document_.pictureProblems_.remove(row);
        emit document_.rowChanged(row);
    }

private:
    // A relay lives for one apply() call, so it does not outlast the document it refers to.
    TagDocument& document_;
};

TagDocument::TagDocument(QObject* parent) : QObject(parent) {}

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

// Leaves the document as it is, so the result can still be dropped after replaceQuestion().
// Picture blocks are looked up only for a FLAC file whose entries are going to replace the list.
LoadedTags TagDocument::read(const std::string& path) const {
    LoadedTags loaded;
    loaded.path = path;
    loaded.outcome = readSoundComments(soundFormatOf(path), path, loaded.entries);
    if (soundFormatOf(path) == SoundFormat::Flac && loaded.replacing())
        loaded.pictures = readFlacPictureBlocks(path);
    return loaded;
}

// An empty id clears the one held, while no id at all keeps it; takeWithSoundId() needs that
// difference.
void TagDocument::take(LoadedTags loaded, SoundIdRule rule) {
    takeWithSoundId(std::move(loaded), rule == SoundIdRule::ClearWhenReplaced
                                           ? std::optional<std::string>(std::string())
                                           : std::nullopt);
}

void TagDocument::takeAs(LoadedTags loaded, std::string soundId) {
    takeWithSoundId(std::move(loaded), std::move(soundId));
}

// A failed read returns without a word, so the caller has to report it, as processCommandLine()
// does. A load that does not replace the list only says so in the status message. Otherwise path,
// id, outcome and pictures are set before the list is replaced, so that a slot called during the
// reset sees the new file and not the old one.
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
    // The file was read to its end and no vendor string was found. An empty vendor string is still
    // a vendor, which is why setLoadedList() sets one.
    if (outcome.readWhole() && !outcome.vendor)
        status += QStringLiteral(" \u2014 ") + tr("no comment block");
    // The path can be moved from only now, as the status texts above were built from it. outcome
    // refers to a part of loaded that is not moved.
    soundPath_ = std::move(loaded.path);
    if (soundId) soundId_ = std::move(*soundId);
    lastOutcome_ = outcome;
    filePictures_ = std::move(loaded.pictures);
    replaceLoadedList([&loaded](ListEngine& engine) { engine.load(std::move(loaded.entries)); });
    emit statusMessage(status, paths);
    emit soundChanged();
}

// No question means the caller can go on: either the load leaves the list alone, or there are no
// unwritten edits to lose.
std::optional<QString> TagDocument::replaceQuestion(const LoadedTags& loaded) const {
    if (!loaded.replacing()) return std::nullopt;
    return unwrittenQuestion(Unwritten::Replaced);
}

std::optional<IoProblem> TagDocument::processCommandLine(
    const std::vector<std::string>& arguments) {
    // Checks for a failed read itself and hands the I/O problem to the caller, since take() would
    // drop it silently.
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
    // Options take effect in the order given, and the first import that cannot be read ends the
    // run; what was set before it stays set.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that comes last gets an empty value, so a closing "--sound-id" clears the id.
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

// Presents the given entries as if they had been read whole, leaving the path, sound id and file
// pictures as they are. They become the state that later edits are compared with.
void TagDocument::setLoadedList(TagList entries) {
    lastOutcome_ = ReadOutcome(ReadStatus::Read, entries.size(), {});
    lastOutcome_.vendor = std::string();
    replaceLoadedList([&entries](ListEngine& engine) { engine.load(entries); });
}

// Like setLoadedList(), but the document also takes on the path and sound id. There is no file to
// read from, so the pictures are emptied and the audio identity is the one the caller kept.
void TagDocument::takeListOfMissingFile(const std::string& path, const std::string& soundId,
                                        TagList entries, std::string audioIdentity) {
    soundPath_ = path;
    soundId_ = soundId;
    filePictures_ = {};
    lastOutcome_ = ReadOutcome(ReadStatus::Read, entries.size(), {});
    lastOutcome_.vendor = std::string();
    lastOutcome_.audioIdentity = std::move(audioIdentity);
    replaceLoadedList([&entries](ListEngine& engine) { engine.load(entries); });
    emit statusMessage(tr("Tag from %1").arg(localNameText(path)) + QStringLiteral(" \u2014 ") +
                           tr("the file is no longer there: its list as loaded comes from the "
                              "journal of unsaved changes"),
                       {localNameText(path)});
    emit soundChanged();
}

// The shared end of every load. The order matters: the modified state is asked before the engine
// changes, views are warned before the old rows go, and the cached picture problems are cleared
// before reset() lets views ask again. The marks come last, when the new rows are in place; their
// range includes the row after the last entry.
void TagDocument::replaceLoadedList(const std::function<void(ListEngine&)>& load) {
    // A load replaces the list: there are no edits of it yet, and no history.
    const bool wasModified = isModified();
    emit aboutToBeReset();
    // The history refers to the list as read, which goes.
    undoStack_.clear();
    load(engine_);
    pictureProblems_.clear();
    emit reset();
    if (wasModified) emit modifiedChanged(false);
    emit marksChanged(0, entryCount());
    emit listChanged();
}

// If the file cannot be saved, the list stays marked as modified and no signal is sent. On success
// the undo history is kept, so edits made before the save can still be undone.
bool TagDocument::writePatch(const std::string& fileName, WriteProblem& problem) {
    if (!saveLinesToFile(fileName, entryViews(), problem)) return false;
    const bool wasModified = isModified();
    engine_.markSaved();
    if (wasModified) emit modifiedChanged(false);
    emit patchWritten();
    return true;
}

// An empty text means that no warning is needed.
QString TagDocument::partialListWarning() const {
    if (lastOutcome_.readWhole()) return {};
    const int shown = entryCount();
    const QString reason = readOutcomeText(lastOutcome_);
    const QString entries =
        shown == 1 ? tr("the 1 entry shown") : tr("the %n entries shown", nullptr, shown);
    // All three texts go in with one arg() call, so a "%2" in a file name is not mistaken for a
    // place to fill.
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

std::string_view TagDocument::cellBytes(int row, int column) const {
    return isEntryRow(row) ? entryPart(entry(row), column) : std::string_view();
}

// setCellText() gives its commands this number, so edits from one stay in a cell can be told from
// those of the next.
void TagDocument::startCellSession() { ++session_; }

// row may equal entryCount(), the empty row after the last entry, where typing starts a new one;
// the engine works out which step that takes.
void TagDocument::setCellText(int row, int column, const QString& text) {
    if (row < 0 || row > entryCount() || (column != kField && column != kValue)) return;
    ListChange::RowStep step = engine_.cellStep(row, column, text);
    // Both the entry and the typed texts must be the same for this to count as no edit. A push
    // would add an empty undo step and throw away what could be redone.
    if (step.before == step.after && step.cellsBefore == step.cellsAfter) return;
    step.inPlace = true;
    push(column == kField ? tr("Edit Field") : tr("Edit Value"), {{std::move(step)}}, session_);
}

// QUndoStack takes ownership of the command and runs its redo() at once, so callers must not apply
// the change themselves as well.
void TagDocument::push(const QString& text, ListChange change, int session) {
    undoStack_.push(new ListChangeCommand(*this, text, std::move(change), session));
}

// Row signals go out through the relay while the engine works; the signals about the list as a
// whole follow once it is done. lastChangedRow_ is set before them, so their slots can read it.
void TagDocument::apply(const ListChange& change, ListChange::Direction direction) {
    Relay relay(*this);
    const ListEngine::Applied applied = engine_.apply(change, direction, relay);
    lastChangedRow_ = applied.changedRow;
    if (applied.modifiedFlipped) emit modifiedChanged(isModified());
    emit marksChanged(applied.firstMark, applied.lastMark);
    emit listChanged();
}

// Sent as a reset because any cell may show another text afterwards. It is not pushed, so it
// cannot be undone.
void TagDocument::forgetTypedTexts() {
    emit aboutToBeReset();
    engine_.forgetEdits();
    emit reset();
}

// One step with the whole list before and an empty one after, so a single undo brings everything
// back. An empty list gets no command.
void TagDocument::clearEntries() {
    if (entryCount() == 0) return;
    push(tr("New"),
         {{ListChange::ReplaceAllStep{table().snapshot(), std::make_shared<ListSnapshot>()}}});
}

void TagDocument::insertEmptyEntry(int row) {
    if (!isEntryRow(row)) return;
    push(tr("Insert Row"), {{ListChange::insert(row, ListRow{})}});
}

void TagDocument::deleteEntries(const std::vector<int>& rows, const QString& name) {
    ListChange change;
    const std::vector<int> kept = entryRowsOf(rows, entryCount());
    // From the bottom up, so that a removal does not shift the rows still to go: for rows 1 and 3,
    // 3 goes first and 1 is still 1. Each step carries the row's content for undo.
    for (auto r = kept.rbegin(); r != kept.rend(); ++r)
        change.steps.push_back(ListChange::remove(*r, engine_.listRow(*r)));
    if (!change.steps.empty()) push(name, std::move(change));
}

// Moves each row by one place; only the sign of delta counts. Rows that are against the edge, or
// against a selected row that could not move, stay. The result gives the rows' new places, even if
// none moved, and in falling order when moving down.
std::vector<int> TagDocument::moveEntries(const std::vector<int>& rows, int delta) {
    std::vector<int> kept = entryRowsOf(rows, entryCount());
    std::vector<int> after;
    ListChange change;
    if (delta < 0) {
        // limit is the highest place still free to move into. Rows {0, 1, 3}: 0 stays and limit
        // becomes 1, 1 stays and limit becomes 2, 3 moves to 2; the result is {0, 1, 2}.
        int limit = 0;
        for (const int r : kept) {
            const bool moves = r > limit;
            if (moves) change.steps.push_back(ListChange::MoveStep{r, r - 1});
            after.push_back(moves ? r - 1 : r);
            limit = moves ? r : r + 1;
        }
    } else {
        // The mirror image, from the bottom: with 4 entries and rows {1, 3}, 3 stays and limit
        // becomes 2, then 1 moves to 2.
        int limit = entryCount() - 1;
        for (auto r = kept.rbegin(); r != kept.rend(); ++r) {
            const bool moves = *r < limit;
            if (moves) change.steps.push_back(ListChange::MoveStep{*r, *r + 1});
            after.push_back(moves ? *r + 1 : *r);
            limit = moves ? *r : *r - 1;
        }
    }
    if (!change.steps.empty())
        push(delta < 0 ? tr("Move Row Up") : tr("Move Row Down"), std::move(change));
    return after;
}

// Blank lines make no entries, whichever line ending the text uses: "a\r\n\r\nb" gives two.
int TagDocument::pasteLines(int row, const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    TagList entries;
    for (const QString& line : text.split(lineEnd, Qt::SkipEmptyParts))
        entries.push_back(encodeTagText(line));
    return pasteEntries(row, std::move(entries));
}

int TagDocument::pasteEntries(int row, TagList entries) {
    // A row outside the list is pulled to its nearest end: two entries pasted at 9 into a list of
    // 3 become rows 3 and 4.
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

// The shown text is compared first, so a value that already reads the same leaves the entry's
// bytes alone.
void TagDocument::setEntryValue(int row, const QString& value) {
    if (!isEntryRow(row) || cellTexts(row).second == value) return;
    ListChange::RowStep step = engine_.cellStep(row, kValue, value);
    if (step.before == step.after && step.cellsBefore == step.cellsAfter) return;
    push(tr("Edit Value"), {{std::move(step)}});
}

std::string TagDocument::entryWithValue(int row, const QString& value) const {
    return engine_.entryWithValue(row, value);
}

void TagDocument::appendEntry(const std::string& entry, const QString& name) {
    push(name, {{ListChange::insert(entryCount(), ListRow{entry, -1})}});
}

// Typed texts count too: the bytes can match the file while a cell still shows what was typed. The
// revert is pushed like an edit, so it can be undone.
void TagDocument::revertToLoaded() {
    if (!engine_.differsFromLoaded() && !engine_.hasTypedTexts()) return;
    push(tr("Revert to File"),
         {{ListChange::ReplaceAllStep{table().snapshot(), table().loadedSnapshot()}}});
}

// Pairs the new list with the one loaded, so that rows keep their link to the file's entries. An
// entry equal to its loaded partner stores only that link; others get their bytes in own. With
// "A=1", "B=2" loaded and "A=1", "B=3" new, row 0 stores no bytes, and "B=3" is stored at own
// index 0.
void TagDocument::replaceList(TagList entries, const QString& name) {
    const std::vector<std::string_view> loaded = loadedEntryViews();
    const ListComparison comparison = compareLists(loaded, viewsOf(entries));
    auto after = std::make_shared<ListSnapshot>();
    after->rows.resize(entries.size());
    for (const ListComparison::Row& row : comparison.rows) {
        // A loaded entry with no place in the new list; it has no row to fill.
        if (row.after < 0) continue;
        std::string& entry = entries[static_cast<std::size_t>(row.after)];
        EntryTable::Row& made = after->rows[static_cast<std::size_t>(row.after)];
        made.origin = row.before;
        if (row.before >= 0 && entry == loaded[static_cast<std::size_t>(row.before)]) continue;
        // Taken before the push_back below, so it is the index that entry is about to get.
        made.own = static_cast<std::uint32_t>(after->own.size());
        after->own.push_back(std::move(entry));
    }
    push(name, {{ListChange::ReplaceAllStep{table().snapshot(), std::move(after)}}});
}

// Gives the entries in list order, each once, in whatever order the rows were selected.
TagList TagDocument::entriesOf(const std::vector<int>& rows) const {
    TagList entries;
    for (const int row : entryRowsOf(rows, entryCount())) entries.emplace_back(entry(row));
    return entries;
}

// The check of the entry's text is made on every call; the picture check, which decodes base64, is
// kept per row. "Not a picture entry" is kept as well, so such rows are not looked at again until
// the cache drops them.
QString TagDocument::rowProblem(int row) const {
    if (!isEntryRow(row)) return {};
    const QString problem = entryProblem(entry(row));
    if (!problem.isEmpty()) return problem;
    auto cached = pictureProblems_.constFind(row);
    if (cached == pictureProblems_.constEnd())
        cached = pictureProblems_.insert(row, PictureCell::problemOf(entry(row)));
    return cached->value_or(QString());
}

QStringList TagDocument::fieldCompletions() const { return fieldNameCompletions(entryViews()); }

TagList TagDocument::entries() const {
    TagList list;
    list.reserve(table().size());
    for (std::size_t i = 0; i < table().size(); ++i) list.emplace_back(table()[i]);
    return list;
}

// Views, not copies: they must be used up before the list changes.
std::vector<std::string_view> TagDocument::entryViews() const {
    std::vector<std::string_view> views;
    views.reserve(table().size());
    for (std::size_t i = 0; i < table().size(); ++i) views.push_back(table()[i]);
    return views;
}

std::vector<std::string_view> TagDocument::loadedEntryViews() const {
    std::vector<std::string_view> views;
    views.reserve(table().loadedSize());
    for (std::size_t i = 0; i < table().loadedSize(); ++i) views.push_back(table().loaded(i));
    return views;
}

// Looks only at rows with a mark, so a problem in a row without one is not reported.
QList<RowProblem> TagDocument::editedRowProblems() const {
    QList<RowProblem> problems;
    for (int row = 0; row < entryCount(); ++row) {
        if (rowMark(row) == RowMark::None) continue;
        if (QString problem = rowProblem(row); !problem.isEmpty())
            problems.append({row, std::move(problem)});
    }
    return problems;
}

// Empty both for a row outside the list and for one with no entry in the file behind it.
std::string_view TagDocument::loadedEntryOf(int row) const {
    const int origin = isEntryRow(row) ? table().origin(static_cast<std::size_t>(row)) : -1;
    return origin < 0 ? std::string_view() : table().loaded(static_cast<std::size_t>(origin));
}
