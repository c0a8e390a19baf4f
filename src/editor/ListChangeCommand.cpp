/*
 * Wraps one ListChange as an undo step: redo and undo hand the same change to the document in
 * opposite directions, and a session number lets Qt fold successive keystrokes into one command.
 */
#include "ListChangeCommand.h"

#include "TagDocument.h"

namespace {
constexpr int kCellEdit = 1;
}

ListChangeCommand::ListChangeCommand(TagDocument& document, const QString& text, ListChange change,
                                     int session)
    : QUndoCommand(text), document_(document), change_(std::move(change)), session_(session) {}

void ListChangeCommand::redo() { document_.apply(change_, ListChange::Direction::Forward); }

void ListChangeCommand::undo() { document_.apply(change_, ListChange::Direction::Backward); }

// Qt attempts no merge for id -1, so an action without a session stays its own undo step.
int ListChangeCommand::id() const { return session_ != 0 ? kCellEdit : -1; }

bool ListChangeCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ListChangeCommand*>(other);
    if (next->session_ != session_ || next->text() != text()) return false;
    // A keystroke is one row step; so is the command it merges into.
    auto& step = std::get<ListChange::RowStep>(change_.steps.front());
    const auto& nextStep = std::get<ListChange::RowStep>(next->change_.steps.front());
    if (nextStep.row != step.row) return false;
    step.after = nextStep.after;
    // Only the after side moves on, so undo still returns to before the first keystroke.
    step.cellsAfter = nextStep.cellsAfter;
    setObsolete(step.before == step.after && step.cellsBefore == step.cellsAfter);
    return true;
}
