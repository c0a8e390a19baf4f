/*
 * Builds the table's editing commands as actions and carries them out. A triggered action calls a
 * slot that asks the grid for the current or selected rows, reads cells through the model and
 * hands changes to the document, whose undo stack also drives Undo and Redo. Values and pictures
 * are edited through modal dialogs, and the document changes only once the user confirms. The
 * picture actions follow the current row and are refreshed when it or the model changes.
 */
#include "TableActions.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QUndoStack>

#include "EntryListCodec.h"
#include "LocalNames.h"
#include "PictureBlock.h"
#include "PictureDialog.h"
#include "PictureFile.h"
#include "TagDocument.h"
#include "TagGrid.h"
#include "TagTableModel.h"
#include "ValueEditorDialog.h"

namespace {
// The entries exactly as they are, for pasting back into this program; other programs
// take the text.
const QString kEntriesMimeType = QStringLiteral("application/x-velmora-entries");
}  // namespace

TableActions::TableActions(TagGrid& grid, TagTableModel& model, TagDocument& document,
                           QWidget* window)
    : QObject(window), grid_(grid), model_(model), document_(document), window_(window) {
    // The stack makes these two actions, keeps their text and enabled state up to date and
    // connects them to its own undo and redo. Slots run in the order they were connected, so the
    // one added below reads lastChangedRow() after the step is done.
    undo_ = document_.undoStack().createUndoAction(this, tr("&Undo"));
    undo_->setObjectName(QStringLiteral("undoAction"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = document_.undoStack().createRedoAction(this, tr("&Redo"));
    redo_->setObjectName(QStringLiteral("redoAction"));
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // They do not come from addAction(), so they are added to the window here for their shortcuts
    // to work in it.
    window_->addActions({undo_, redo_});
    // The user lands on the row undone or redone.
    for (QAction* step : {undo_, redo_})
        connect(step, &QAction::triggered, this,
                [this] { grid_.showRow(document_.lastChangedRow()); });
    cut_ = addAction("cutAction", tr("Cu&t"), {QKeySequence(Qt::CTRL | Qt::Key_X)});
    copy_ = addAction("copyAction", tr("&Copy"), {QKeySequence(Qt::CTRL | Qt::Key_C)});
    paste_ = addAction("pasteAction", tr("&Paste"), {QKeySequence(Qt::CTRL | Qt::Key_V)});
    deleteRow_ =
        addAction("deleteRowAction", tr("&Delete Row"), {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    insertRow_ =
        addAction("insertRowAction", tr("&Insert Row"), {QKeySequence(Qt::CTRL | Qt::Key_I)});
    moveUp_ =
        addAction("moveRowUpAction", tr("&Move Row Up"), {QKeySequence(Qt::ALT | Qt::Key_Up)});
    moveDown_ = addAction("moveRowDownAction", tr("Move Row Do&wn"),
                          {QKeySequence(Qt::ALT | Qt::Key_Down)});
    editValue_ =
        addAction("editValueAction", tr("Edit &Value..."), {QKeySequence(Qt::CTRL | Qt::Key_E)});
    revert_ = addAction("revertAction", tr("Revert to &File"), {});
    addPicture_ = addAction("addPictureAction", tr("Add Pictur&e..."), {});
    savePicture_ = addAction("savePictureAction", tr("Save Picture &As..."), {});
    showPicture_ = addAction("showPictureAction", tr("&Show Picture..."), {});

    connect(cut_, &QAction::triggered, this, &TableActions::cut);
    connect(copy_, &QAction::triggered, this, &TableActions::copy);
    connect(paste_, &QAction::triggered, this, &TableActions::paste);
    connect(deleteRow_, &QAction::triggered, this, &TableActions::deleteRows);
    connect(insertRow_, &QAction::triggered, this, &TableActions::insertRow);
    connect(moveUp_, &QAction::triggered, this, &TableActions::moveRowsUp);
    connect(moveDown_, &QAction::triggered, this, &TableActions::moveRowsDown);
    connect(editValue_, &QAction::triggered, this, &TableActions::editValue);
    connect(revert_, &QAction::triggered, this, &TableActions::revertToFile);
    connect(addPicture_, &QAction::triggered, this, &TableActions::addPicture);
    connect(savePicture_, &QAction::triggered, this, &TableActions::savePicture);
    connect(showPicture_, &QAction::triggered, this, &TableActions::showPicture);
    // Show Picture and Save Picture As only where there is a picture.
    connect(grid_.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TableActions::updatePictureActions);
    // The current cell can stay where it is while the row under it gets other contents, so
    // currentChanged alone would leave the picture actions out of date.
    connect(&model_, &QAbstractItemModel::modelReset, this, &TableActions::updatePictureActions);
    connect(&model_, &QAbstractItemModel::dataChanged, this, &TableActions::updatePictureActions);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &TableActions::updatePictureActions);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &TableActions::updatePictureActions);
    connect(&model_, &QAbstractItemModel::rowsMoved, this, &TableActions::updatePictureActions);
    // Sets the first state, as none of the signals above need have come yet.
    updatePictureActions();
}

// Creates an action owned by this object. Adding it to the window as well lets its shortcuts work
// there whether or not a menu shows it; an empty key list gives an action without shortcuts.
QAction* TableActions::addAction(const char* name, const QString& text,
                                 const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    window_->addAction(action);
    return action;
}

QList<QAction*> TableActions::menuActions() const {
    return {undo_,      redo_,      nullptr,    cut_,        copy_,        paste_,
            nullptr,    insertRow_, deleteRow_, moveUp_,     moveDown_,    nullptr,
            editValue_, revert_,    nullptr,    addPicture_, showPicture_, savePicture_};
}

QList<QKeySequence> TableActions::shortcutsOverEditors() const {
    QList<QKeySequence> keys;
    // Read from the actions themselves, so that a shortcut changed in the constructor needs no
    // second change here.
    for (QAction* action : {deleteRow_, insertRow_, moveUp_, moveDown_, editValue_})
        keys += action->shortcuts();
    return keys;
}

void TableActions::copy() {
    const std::vector<int> rows = grid_.selectedRows();
    auto* data = new QMimeData;
    // The text is put on the clipboard in any case, the entries only if they could be encoded;
    // paste() then falls back on the text.
    data->setText(model_.copyText(rows));
    if (const auto entries = encodeEntryList(document_.entriesOf(rows)))
        data->setData(kEntriesMimeType, QByteArray::fromStdString(*entries));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void TableActions::cut() {
    // The copy comes first, since the rows can no longer be read once they are deleted.
    copy();
    document_.deleteEntries(grid_.selectedRows(), tr("Cut"));
}

// Prefers the program's own format and takes the text when that format is absent or does not
// decode. Both ways start from the grid's current row.
void TableActions::paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return;
    if (data->hasFormat(kEntriesMimeType)) {
        // Held in a variable because the view passed to the decoder points into these bytes.
        const QByteArray bytes = data->data(kEntriesMimeType);
        EntryListDecode decoded = decodeEntryList(std::string_view(bytes.data(), bytes.size()));
        if (decoded.ok()) {
            document_.pasteEntries(grid_.currentRow(), std::move(decoded.entries));
            return;
        }
    }
    document_.pasteLines(grid_.currentRow(), data->text());
}

void TableActions::deleteRows() {
    const std::vector<int> rows = grid_.selectedRows();
    document_.deleteEntries(rows, rows.size() > 1 ? tr("Delete Rows") : tr("Delete Row"));
}

void TableActions::insertRow() { document_.insertEmptyEntry(grid_.currentRow()); }

void TableActions::moveRowsUp() { moveRows(-1); }

void TableActions::moveRowsDown() { moveRows(+1); }

void TableActions::moveRows(int delta) {
    // The rows moveEntries() returns become the selection, so that the command can be repeated on
    // them. When it returns none, selectRows() leaves the selection as it is.
    grid_.selectRows(document_.moveEntries(grid_.selectedRows(), delta));
}

void TableActions::editValue() {
    const int row = grid_.currentRow();
    // The model's last row is left out as well as a missing current row: with 5 rows, rows 0 to 3
    // open the dialog and row 4 does not.
    if (row < 0 || row + 1 >= model_.rowCount()) return;
    const QString field = model_.index(row, 0).data(Qt::EditRole).toString();
    const QString value = model_.index(row, 1).data(Qt::EditRole).toString();
    ValueEditorDialog dialog(field, value, window_);
    // What is typed is kept in the journal while the dialog is open, as the value it gives.
    connect(&dialog, &ValueEditorDialog::edited, this,
            [this, row, &dialog] { emit valueEdited(row, [&dialog] { return dialog.value(); }); });
    // exec() returns only when the dialog closes. The function sent with valueEdited() refers to
    // this local dialog, so a receiver must not call it after this method has returned.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) document_.setEntryValue(row, dialog.value());
    // Sent after a cancel too, and after an accepted value has reached the document, so that a
    // receiver finds the final value there.
    emit valueEditEnded();
}

void TableActions::revertToFile() { document_.revertToLoaded(); }

void TableActions::addPicture() {
    if (const auto picture = choosePicture(window_, tr("Add Picture"), 3)) {
        document_.appendEntry(pictureEntry(*picture), tr("Add Picture"));
        // The new entry is the last one: added to 5 entries, it is in row 5 of the 6.
        grid_.showRow(document_.entryCount() - 1);
    }
}

// Asks for the file first and the type second, under the same title; cancelling either gives no
// picture and no message.
std::optional<PictureBlock> TableActions::choosePicture(QWidget* parent, const QString& title,
                                                        std::uint32_t type) {
    QFileDialog files(parent, title);
    files.setObjectName(QStringLiteral("pictureDialog"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setNameFilter(tr("Pictures (*.jpg *.jpeg *.png)"));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return {};
    const QString path = files.selectedFiles().first();
    QStringList types;
    // Filled from 0 up, so that a name's position in the list is its type number. The number is
    // found again by name below, which needs the names to differ.
    for (std::uint32_t known = 0; known < kPictureTypeCount; ++known)
        types << pictureTypeName(known);
    bool chosen = false;
    // The list starts on the type passed in, or on the first one when that number is outside the
    // known types, as a picture already in a file may have.
    const QString typeName = QInputDialog::getItem(
        parent, title, tr("Picture type:"), types,
        type < kPictureTypeCount ? static_cast<int>(type) : 0, false, &chosen);
    if (!chosen) return {};
    QString error;
    auto picture =
        pictureFromFile(path, static_cast<std::uint32_t>(types.indexOf(typeName)), error);
    // The failure is reported here, over the parent given, so callers just stop when they get no
    // picture.
    if (!picture) QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), error);
    return picture;
}

// Tells a row without a picture from one whose picture cannot be parsed, with a message for each.
// Callers need only check for an empty result.
std::optional<PictureBlock> TableActions::currentPicture() {
    const int row = grid_.currentRow();
    const PictureCell* cell = model_.pictureCell(row);
    if (!cell) {
        QMessageBox::information(window_, QGuiApplication::applicationDisplayName(),
                                 tr("The current row holds no picture."));
        return {};
    }
    // Parsed afresh from the row's full value, as the cell only tells that the field is a
    // picture's.
    const QString value = model_.index(row, 1).data(Qt::EditRole).toString();
    const PictureParse parse = parsePictureValue(value.toStdString());
    if (!parse.ok()) {
        QMessageBox::information(
            window_, QGuiApplication::applicationDisplayName(),
            tr("The picture in the current row is damaged: %1.").arg(parse.error));
        return {};
    }
    return parse.picture;
}

void TableActions::updatePictureActions() {
    // A row whose field is a picture's, damaged or not: a damaged one says why.
    const bool picture = model_.pictureCell(grid_.currentRow()) != nullptr;
    showPicture_->setEnabled(picture);
    savePicture_->setEnabled(picture);
}

void TableActions::savePicture() {
    if (const auto picture = currentPicture()) savePictureFile(*picture, window_);
}

void TableActions::showPicture() {
    // Noted before the dialog opens, so that a replacement goes to the row the picture came from.
    const int row = grid_.currentRow();
    const auto picture = currentPicture();
    if (!picture) return;
    PictureDialog dialog(*picture, window_);
    // Saves what the dialog holds at that moment, which after a replacement is the new picture.
    // Capturing the local dialog by reference works because these signals come while exec() below
    // is running.
    connect(&dialog, &PictureDialog::saveRequested, this,
            [&dialog] { savePictureFile(dialog.picture(), &dialog); });
    // Each confirmed replacement is written to the document at once, while the dialog stays open;
    // closing the dialog does not take it back. Cancelling the file, the type or the description
    // leaves both unchanged.
    connect(&dialog, &PictureDialog::replaceRequested, this, [this, &dialog, row] {
        auto replacement = choosePicture(&dialog, tr("Replace Picture"), dialog.picture().type);
        if (!replacement) return;
        // The description stays unless the user changes it, byte for byte.
        const QString old = QString::fromUtf8(dialog.picture().description);
        bool chosen = false;
        const QString description = QInputDialog::getText(
            &dialog, tr("Replace Picture"), tr("Description:"), QLineEdit::Normal, old, &chosen);
        if (!chosen) return;
        // Bytes that are not valid UTF-8 turn into replacement characters in old, and converting
        // those back would change the description. An unedited text therefore keeps the original
        // bytes.
        replacement->description =
            description == old ? dialog.picture().description : description.toUtf8();
        document_.setEntryValue(row, QString::fromLatin1(pictureValue(*replacement)));
        // Brings the dialog in line with the document, so that a further save or replacement
        // starts from the new picture, its type and its description.
        dialog.setPicture(*replacement);
    });
    dialog.exec();
}
