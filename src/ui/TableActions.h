#pragma once

#include <QList>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

#include "PictureBlock.h"

class QAction;
class QWidget;
class TagGrid;
class TagDocument;
class TagTableModel;

// The Edit menu's commands on the table: undo and redo, the clipboard, rows inserted,
// deleted and moved, the value editor and the way back to the file's list. Each acts on
// the current row or the selected rows and is one step of the model's history.
class TableActions : public QObject {
    Q_OBJECT

public:
    TableActions(TagGrid& grid, TagTableModel& model, TagDocument& document, QWidget* window);

    // In the Edit menu's order; null entries stand for separators.
    QList<QAction*> menuActions() const;
    // The shortcuts that must reach their commands while a cell is edited; the clipboard
    // and undo keys are the cell editor's own then.
    QList<QKeySequence> shortcutsOverEditors() const;

public slots:
    void cut();
    void copy();
    void paste();
    void deleteRows();
    void insertRow();
    void moveRowsUp();
    void moveRowsDown();
    void editValue();
    void revertToFile();
    // Appends a picture entry built from a JPEG or PNG file and a picture type.
    void addPicture();
    // Writes the current row's picture to a file.
    void savePicture();
    // Shows the current row's picture, to be replaced or saved from there.
    void showPicture();

signals:
    // Edit Value's text for row was edited; value gives the value it stands for now.
    void valueEdited(int row, const std::function<QString()>& value);
    // Edit Value closed, its value taken or not.
    void valueEditEnded();

private:
    QAction* addAction(const char* name, const QString& text, const QList<QKeySequence>& keys);
    // Show Picture and Save Picture As are enabled on a picture's row alone.
    void updatePictureActions();
    void moveRows(int delta);
    // The current row's picture; none, the user told why, when it holds none.
    std::optional<PictureBlock> currentPicture();
    // A picture block from a JPEG or PNG file the user chooses, of a picture type offered
    // at type; none when the user cancels or the file is no such picture (told why).
    std::optional<PictureBlock> choosePicture(QWidget* parent, const QString& title,
                                              std::uint32_t type);

    TagGrid& grid_;
    TagTableModel& model_;
    TagDocument& document_;
    QWidget* window_;
    QAction* undo_;
    QAction* redo_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
    QAction* deleteRow_;
    QAction* insertRow_;
    QAction* moveUp_;
    QAction* moveDown_;
    QAction* editValue_;
    QAction* revert_;
    QAction* addPicture_;
    QAction* savePicture_;
    QAction* showPicture_;
};
