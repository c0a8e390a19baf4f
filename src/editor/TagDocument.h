#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EntryTable.h"
#include "FieldNames.h"
#include "ListChange.h"
#include "ListEngine.h"
#include "LoadedTags.h"
#include "ReadOutcome.h"
#include "TagList.h"
#include "WriteProblem.h"

// Words, used alike throughout: an entry is one comment of the list, its bytes
// ("FIELD=value", or none of it) exactly as read or made; the tags are a sound file's
// whole list of entries; a row is a line of the table: row r shows entry r, and the row
// after the last entry is the empty row that takes new entries.
//
// The list's forms: which layer has each, who owns it, when it is copied.
// - TagList (readers): entries as plain strings; a copy wherever a list is handed out
//   (entries(), patches, journals, the clipboard, Compare With).
// - CommentEntries (readers): the entries in the bytes a reader read; moved, never
//   copied, into the entry table by a load.
// - EntryTable, EntryTable::Row (editor; the engine's): the list as it stands, a row
//   being its entry's position as read plus bytes of its own only once they differ.
// - ListSnapshot (editor): a whole list kept aside (the list last written, each side of
//   a replace-all step); shared and never changed, made by EntryTable::snapshot().
// - ListRow (editor): one entry and its position as read, copied into a step.
// - ListChange::Step (editor; the undo command's): a RowStep, MoveStep or ReplaceAllStep.
// - RowEdit (editor; private to the engine): what a row held before its first edit and
//   the texts typed in its cells; it moves with its row.
// ListEngine, under the document, holds the table, the lists it is compared with and
// the row edits. Its interface: load, apply (what it did as Applied; the rows as they
// change told to RowEvents), cellStep and entryWithValue (the edit rule), markSaved,
// forgetEdits; table, entryCount, isEntryRow, listRow, cellTexts, typedCells,
// hasTypedTexts, isModified, differsFromLoaded, rowMark, deletedCount.
//
// The one document of a window: the sound file and the caller's sound id, the tag list
// and its engine, the undo history, and every operation that changes them. Views (the
// table, the title, the status line) follow its signals and read it; only the undo
// commands apply a change.
//
// Every change goes through the undo stack as one command per user action, and restores
// the exact bytes when undone. An entry changes only when the text of one of its cells
// changes: a cell written back with the text it showed, or typed in and brought back to
// it, keeps the entry's bytes.
class TagDocument : public QObject {
    Q_OBJECT

public:
    using RowMark = ListEngine::RowMark;
    enum Column { kField = ListEngine::kField, kValue = ListEngine::kValue };
    // A file the user picks is a new sound: a sound id given by the caller no longer names
    // it once its tags are shown.
    enum class SoundIdRule { Keep, ClearWhenReplaced };
    // What is about to happen to an edited list that was not written.
    enum class Unwritten { Replaced, Emptied, Closed };

    explicit TagDocument(QObject* parent = nullptr);

    // ---- The sound file

    const std::string& soundPath() const { return soundPath_; }
    const std::string& soundId() const { return soundId_; }
    // What the load of the list shown came to.
    const ReadOutcome& lastOutcome() const { return lastOutcome_; }
    // The picture blocks of the FLAC file shown, outside its comment list.
    const FlacPictureBlocks& filePictures() const { return filePictures_; }
    // The window's title: "song.flac (id 42)[*] — Velmora", [*] where the modified mark goes.
    QString windowTitle() const;
    // Whether the sound file is there for the desktop to open.
    bool canOpenSound() const;
    // The patch file name to propose in the save dialog.
    std::string proposedPatchName() const;

    // ---- Loading

    // Reads path's tags, changing nothing. A load whose read() is replacing() goes on
    // with take(); otherwise take() only reports what was read and keeps the list.
    LoadedTags read(const std::string& path) const;
    // Makes a read the document's: a list read whole or in part replaces the list (a new
    // history begins, the sound file becomes loaded.path); a read that found nothing
    // leaves the list, the sound file and the sound id as they were. Either way the
    // status message says what the read came to.
    void take(LoadedTags loaded, SoundIdRule rule = SoundIdRule::Keep);
    // The same, the list shown under soundId once it replaces the list.
    void takeAs(LoadedTags loaded, std::string soundId);
    // Applies "--import-tag-from FILE" and "--sound-id ID" in order, on the arguments'
    // own bytes; arguments[0] is the program. Every argument is examined, even one just
    // taken as a value. A single argument that is not an option (does not start with
    // "-") is a file to load, as with --import-tag-from. A load that fails to read stops
    // there and is returned: at start-up it ends the program.
    std::optional<IoProblem> processCommandLine(const std::vector<std::string>& arguments);
    // Replaces the list with entries as if they had been read whole from the sound file.
    void setLoadedList(TagList entries);
    // Shows path, which is no longer there, with sound id, and entries as its list as
    // loaded: the list a journal kept, for its unsaved edits to be restored onto.
    void takeListOfMissingFile(const std::string& path, const std::string& soundId, TagList entries,
                               std::string audioIdentity);

    // The question to ask before loaded replaces an edited list that was not written;
    // none when it would not replace the list, or the list is not modified.
    std::optional<QString> replaceQuestion(const LoadedTags& loaded) const;

    // ---- Writing (see PatchWriting for the questions asked first)

    // The list as it stands was written to fileName; on failure problem names the file
    // and the reason, and the list stays modified.
    bool writePatch(const std::string& fileName, WriteProblem& problem);
    // The question to ask before writing a patch from a list that was not read whole;
    // empty when it was.
    QString partialListWarning() const;
    // The question to ask before an edited list that was not written is replaced,
    // emptied or closed; none when it is not modified.
    std::optional<QString> unwrittenQuestion(Unwritten occasion) const;

    // ---- The list

    int entryCount() const { return engine_.entryCount(); }
    bool isEntryRow(int row) const { return engine_.isEntryRow(row); }
    std::string_view entry(int row) const { return table()[static_cast<std::size_t>(row)]; }
    // The part of row's entry a column shows, untrimmed: the field before the first "=",
    // the value after it; an entry without "=" is all field.
    std::string_view cellBytes(int row, int column) const;
    // The whole list, byte for byte: a copy, and views of it (valid until it changes).
    TagList entries() const;
    std::vector<std::string_view> entryViews() const;
    // The list as loaded, byte for byte: views valid until the next load.
    std::vector<std::string_view> loadedEntryViews() const;
    // The entries of rows, byte for byte, in list order.
    TagList entriesOf(const std::vector<int>& rows) const;
    // Both cells of row as the table holds them: typed texts while a cell differs from
    // its entry, otherwise the entry split at "=" and decoded.
    std::pair<QString, QString> cellTexts(int row) const { return engine_.cellTexts(row); }
    // The texts typed in row's cells, or null when they show its entry.
    const std::pair<QString, QString>* typedCells(int row) const { return engine_.typedCells(row); }
    // Why the row is marked: not a valid Vorbis comment, or a damaged picture.
    QString rowProblem(int row) const;
    RowMark rowMark(int row) const { return engine_.rowMark(row); }
    // The entry a changed row held as read.
    std::string_view loadedEntryOf(int row) const;
    // The position row's entry had in the list as loaded; -1 for an entry added since.
    int loadedPositionOf(int row) const {
        return isEntryRow(row) ? table().origin(static_cast<std::size_t>(row)) : -1;
    }
    // The problems of the rows the user added or changed; rows as read are left out,
    // as a patch gives them back exactly as they were.
    QList<RowProblem> editedRowProblems() const;
    // Entries of the loaded list that are no longer in it.
    int deletedCount() const { return engine_.deletedCount(); }
    // Whether the list differs from the one last saved (loaded or written).
    bool isModified() const { return engine_.isModified(); }
    // What a field name being typed may complete to.
    QStringList fieldCompletions() const;

    // ---- Editing: each user action one undoable step. The empty last row is never an
    // entry and never moves.

    // A cell editor opens: what it types until the next one opens is one step.
    void startCellSession();
    // The edit rule, one keystroke: when text differs from what the row's cells held
    // before the row was first edited, rebuilds the row's entry from both of its cells,
    // untrimmed (on the empty last row, first appending an entry and a new empty row);
    // when it brings them back, restores the entry's bytes (and takes back an appended
    // entry). The keystrokes of one editing session are one undoable step.
    void setCellText(int row, int column, const QString& text);
    // Sets the value of an entry row to value, the field as its cell holds it.
    void setEntryValue(int row, const QString& value);
    // The entry setEntryValue(row, value) would make, changing nothing.
    std::string entryWithValue(int row, const QString& value) const;
    void clearEntries();
    void insertEmptyEntry(int row);
    void deleteEntries(const std::vector<int>& rows, const QString& name);
    // Returns the rows the moved entries are at afterwards.
    std::vector<int> moveEntries(const std::vector<int>& rows, int delta);
    // Inserts each line of text (CR LF, LF or CR end a line; empty lines give nothing)
    // as an entry before row; returns how many.
    int pasteLines(int row, const QString& text);
    // Inserts entries, byte for byte, before row; returns how many.
    int pasteEntries(int row, TagList entries);
    // Appends an entry of exactly these bytes.
    void appendEntry(const std::string& entry, const QString& name);
    void revertToLoaded();
    // Replaces the whole list by entries as one undoable step named name (a list kept
    // elsewhere, such as a journal). Each entry takes the origin the comparison of the list
    // as loaded with entries pairs it with, so that an entry changed is marked changed,
    // one added added, and only entries removed count as deleted.
    void replaceList(TagList entries, const QString& name);
    // Forgets the cells' typed texts, so that every cell shows its entry.
    void forgetTypedTexts();

    QUndoStack& undoStack() { return undoStack_; }
    // The first row the change last applied (done, undone or redone) left different, where
    // the user is shown it; -1 when it changed no row.
    int lastChangedRow() const { return lastChangedRow_; }

signals:
    // The list changed: once for each change done, undone or redone, and for each load.
    void listChanged();
    // The rows the table shows change: each pair brackets the change.
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    // destination as QAbstractItemModel::beginMoveRows takes it.
    void rowAboutToBeMoved(int from, int destination);
    void rowMoved();
    void aboutToBeReset();
    void reset();
    // The cells of a row show something else.
    void rowChanged(int row);
    // The marks of rows first..last (or the deleted count) may have changed.
    void marksChanged(int first, int last);
    void modifiedChanged(bool modified);
    // The list as it stands was written as a patch.
    void patchWritten();
    // The sound file, its sound id or what its load came to changed.
    void soundChanged();
    // A sentence for the status line, and the file names it holds.
    void statusMessage(const QString& text, const QStringList& paths);

private:
    friend class ListChangeCommand;
    class Relay;

    // Applies a change, done or undone: the undo commands' way in.
    void apply(const ListChange& change, ListChange::Direction direction);
    const EntryTable& table() const { return engine_.table(); }
    // take(), with the sound id the list goes by when it replaces the list; none keeps it.
    void takeWithSoundId(LoadedTags loaded, std::optional<std::string> soundId);
    // Replaces the list, the history and the marks with the list load puts in the
    // engine, as loaded.
    void replaceLoadedList(const std::function<void(ListEngine&)>& load);
    void push(const QString& text, ListChange change, int session = 0);

    std::string soundPath_;
    std::string soundId_;
    ReadOutcome lastOutcome_;
    FlacPictureBlocks filePictures_;

    ListEngine engine_;
    QUndoStack undoStack_;
    int session_ = 1;
    int lastChangedRow_ = -1;
    // By row, why a picture row's value is no picture, decoded once while the row stays.
    mutable QHash<int, std::optional<QString>> pictureProblems_;
};
