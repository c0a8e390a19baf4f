#include "ListChangeCommand.h"

#include "TagTableModel.h"

namespace {
constexpr int kCellEdit = 1;
}

ListChangeCommand::ListChangeCommand(TagTableModel& model, const QString& text, ListChange change,
                                     int session)
    : QUndoCommand(text), model_(model), change_(std::move(change)), session_(session) {}

void ListChangeCommand::redo() { model_.apply(change_, TagTableModel::Direction::Forward); }

void ListChangeCommand::undo() { model_.apply(change_, TagTableModel::Direction::Backward); }

int ListChangeCommand::id() const { return session_ != 0 ? kCellEdit : -1; }

bool ListChangeCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ListChangeCommand*>(other);
    if (next->session_ != session_ || next->text() != text()) return false;
    auto& step = change_.steps.front();
    const auto& nextStep = next->change_.steps.front();
    if (nextStep.row != step.row) return false;
    step.after = nextStep.after;
    step.cellsAfter = nextStep.cellsAfter;
    setObsolete(step.before == step.after && step.cellsBefore == step.cellsAfter);
    return true;
}
