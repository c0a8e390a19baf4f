#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Baseline.h"
#include "EntryTable.h"
#include "FieldNames.h"
#include "ListChange.h"
#include "LoadedTags.h"
#include "PictureCell.h"
#include "ReadOutcome.h"
#include "TagList.h"
#include "WriteProblem.h"

// The one document of a window: the sound file and the caller's sound id, the tag list
// with what was loaded and what was last written, the undo history, and every operation
// that changes them. Views (the table, the title, the status line) follow its signals.
//
// Rows are numbered as the table shows them: row r is entry r, and the row after the
// last entry is the empty row that takes new entries.
//
// Every change goes through the undo stack as one command per user action, and restores
// the exact bytes when undone. An entry changes only when the text of one of its cells
// changes: a cell written back with the text it showed, or typed in and brought back to
// it, keeps the entry's bytes.
class TagDocument : public QObject {
    Q_OBJECT

public:
    enum class Direction { Forward, Backward };
    // Moved: the entry as read, out of the order of the list as loaded (not among the
    // longest run of entries as read that kept their order), as Show Changes counts it.
    enum class RowMark { None, Added, Changed, Moved };
    enum Column { kField = 0, kValue = 1 };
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

    int entryCount() const { return static_cast<int>(table_.size()); }
    bool isEntryRow(int row) const { return row >= 0 && row < entryCount(); }
    std::string_view entry(int row) const { return table_[static_cast<std::size_t>(row)]; }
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
    std::pair<QString, QString> cellTexts(int row) const;
    // The texts typed in row's cells, or null when they show its entry.
    const std::pair<QString, QString>* typedCells(int row) const;
    // The picture a METADATA_BLOCK_PICTURE row holds, decoded once while the list stays.
    const PictureCell* pictureCell(int row) const;
    // Why the row is marked: not a valid Vorbis comment, or a damaged picture.
    QString rowProblem(int row) const;
    RowMark rowMark(int row) const;
    // The entry a changed row held as read.
    std::string_view loadedEntryOf(int row) const;
    // The position row's entry had in the list as loaded; -1 for an entry added since.
    int loadedPositionOf(int row) const {
        return isEntryRow(row) ? table_.origin(static_cast<std::size_t>(row)) : -1;
    }
    // The problems of the rows the user added or changed; rows as read are left out,
    // as a patch gives them back exactly as they were.
    QList<RowProblem> editedRowProblems() const;
    // Entries of the loaded list that are no longer in it.
    int deletedCount() const;
    // Whether the list differs from the one last saved (loaded or written).
    bool isModified() const;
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
    // Applies a change (the undo commands' way in).
    void apply(const ListChange& change, Direction direction);

signals:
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
    // What a row held before the user first edited it, and the texts typed in its cells
    // while they differ from the split of its entry. It goes with the row when rows are
    // inserted, deleted or moved, so that erasing back still gives the bytes back.
    struct RowEdit {
        // None for an entry typed on the empty last row.
        std::optional<ListRow> original;
        std::pair<QString, QString> originalCells;
        CellTexts cells;
    };

    // take(), with the sound id the list goes by when it replaces the list; none keeps it.
    void takeWithSoundId(LoadedTags loaded, std::optional<std::string> soundId);
    // The tag list as it stands is the one loaded: every row its own origin, no marks.
    void takeListAsLoaded();
    // Replaces the list, the history and the marks with the list load puts in the
    // table, as loaded.
    void replaceLoadedList(const std::function<void(EntryTable&)>& load);
    std::pair<QString, QString> splitCells(int row) const;
    // The row's edit record, made from what it holds now when it has none.
    RowEdit& editOf(int row);
    static std::string entryOf(const RowEdit& edit, const std::pair<QString, QString>& cells);
    // The change that sets the text of a cell of row, by the edit rule.
    ListChange::Step cellStep(int row, int column, const QString& text);
    ListRow listRow(int row) const;
    void push(const QString& text, ListChange change, int session = 0);
    void applyRow(const ListChange::Step& step, bool forward);
    // Inserts or removes the rows of run in one pass over the list.
    void applyRowRun(std::span<const ListChange::Step* const> run, bool forward);
    // Forgets every row's edit record and decoded picture.
    void forgetEdits();
    void applyMove(int from, int to);
    void applyAll(const ListSnapshot& list);
    // The first row whose entry after differs from before; -1 where they are the same list.
    int firstDifference(const ListSnapshot& before, const ListSnapshot& after) const;
    void setRow(std::size_t i, const ListRow& row);
    void countRow(std::size_t i, int sign);
    void recountAll();
    void setModified(bool wasModified);
    // Whether row is among the longest run of rows from the list as loaded that kept
    // their order; found again only after rows were inserted, removed or moved.
    bool inLoadedOrder(int row) const;
    // Whether row i holds the entry it was read as.
    bool isAsRead(std::size_t i) const;

    std::string soundPath_;
    std::string soundId_;
    ReadOutcome lastOutcome_;
    FlacPictureBlocks filePictures_;

    EntryTable table_;
    int present_ = 0;  // rows that came from the loaded list
    Baseline loaded_;
    Baseline saved_;
    QUndoStack undoStack_;
    // By row, the empty last row included, for the rows edited since the list was shown:
    // few, whatever the length of the list.
    std::map<int, RowEdit> edits_;
    int session_ = 1;
    int lastChangedRow_ = -1;
    mutable QHash<int, std::optional<PictureCell>> pictures_;
    // By row, whether it kept the loaded order; empty until asked after a change of rows.
    mutable std::vector<bool> inLoadedOrder_;
};
