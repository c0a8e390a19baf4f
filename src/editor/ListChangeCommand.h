#pragma once

#include <QUndoCommand>

#include "ListChange.h"

class TagDocument;

// One user action on the tag list, undoable. Keystrokes in one cell's editing session
// merge into one command; a session that ends where it began leaves none.
class ListChangeCommand : public QUndoCommand {
public:
    // session is the cell editing session of a keystroke, 0 for any other action.
    ListChangeCommand(TagDocument& document, const QString& text, ListChange change,
                      int session = 0);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    TagDocument& document_;
    ListChange change_;
    int session_;
};
