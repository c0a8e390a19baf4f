/*
 * Walks one patch write through questions, file choice and outcome as a small state machine. The
 * constructor queues the questions the document gives rise to, and next() then picks the state:
 * ask while the queue holds something, choose a file once it is empty, write after that. The
 * chosen file may queue one more question, so asking can happen on both sides of the file dialog.
 * Answers and choices arriving in the wrong state are ignored.
 */
#include "PatchWriting.h"

#include "ChosenPatchFile.h"
#include "CommentSize.h"
#include "CommentSizeWarning.h"
#include "LineBreakWarning.h"
#include "PatchTarget.h"
#include "PatchTargetText.h"
#include "TagDocument.h"
#include "WriteProblemText.h"

namespace {
using Kind = PatchWriting::Question::Kind;

// A lone CR or LF is enough to list a row.
std::vector<int> lineBreakRows(const TagDocument& document) {
    std::vector<int> rows;
    for (int row = 0; row < document.entryCount(); ++row) {
        if (document.entry(row).find_first_of("\r\n") != std::string_view::npos)
            rows.push_back(row);
    }
    return rows;
}

std::vector<int> problemRows(const QList<RowProblem>& problems) {
    std::vector<int> rows;
    for (const RowProblem& problem : problems) rows.push_back(problem.row);
    return rows;
}

// The questions asked before the save dialog, in the order asked: each is there only
// when what it asks about is, and carries only what it names.
std::deque<PatchWriting::Question> questionsBefore(const TagDocument& document) {
    std::deque<PatchWriting::Question> questions;
    if (QString text = document.partialListWarning(); !text.isEmpty()) {
        questions.push_back({.kind = Kind::PartialList,
                             .text = std::move(text),
                             .whyNot = PatchWriting::tr("the tags were not read whole")});
    }
    const QList<RowProblem> problems = document.editedRowProblems();
    if (QString text = entryProblemsWarning(problems); !text.isEmpty()) {
        questions.push_back({.kind = Kind::InvalidEntries,
                             .text = std::move(text),
                             .whyNot = PatchWriting::tr("entries are not valid Vorbis comments"),
                             .rows = problemRows(problems)});
    }
    const std::vector<std::string_view> entries = document.entryViews();
    if (QString text = lineBreakWarning(entries); !text.isEmpty()) {
        questions.push_back({.kind = Kind::LineBreaks,
                             .text = std::move(text),
                             .whyNot = PatchWriting::tr("entries hold line breaks"),
                             .rows = lineBreakRows(document)});
    }
    // A read that gave no vendor string counts as an empty one, and the warning and the size below
    // use the same vendor and entries, so they agree.
    const std::string vendor = document.lastOutcome().vendor.value_or("");
    if (QString text = commentSizeWarning(soundFormatOf(document.soundPath()), vendor, entries);
        !text.isEmpty()) {
        questions.push_back(
            {.kind = Kind::CommentSize,
             .text = std::move(text),
             .whyNot = PatchWriting::tr("the tags are too large for the sound file"),
             .size = commentBlockSize(vendor, entries)});
    }
    return questions;
}
}  // namespace

// The questions are worked out once, here, while writePatch runs on the document itself at the
// end; edits made in between would be written without new questions.
PatchWriting::PatchWriting(TagDocument& document)
    : document_(document), questions_(questionsBefore(document)) {
    next();
}

std::string PatchWriting::proposedName() const { return document_.proposedPatchName(); }

// fileChosen_ tells the two empty-queue cases apart. With one line break question and an existing
// other file, the states run Asking, ChoosingFile, Asking, then Written or Failed.
void PatchWriting::next() {
    if (!questions_.empty())
        state_ = State::Asking;
    else if (!fileChosen_)
        state_ = State::ChoosingFile;
    else
        write();
}

void PatchWriting::answer(bool yes) {
    // Also keeps front() and pop_front() off an empty queue, since Asking is left as soon as the
    // queue runs out.
    if (state_ != State::Asking) return;
    if (!yes) {
        state_ = State::NotWritten;
        message_ = tr("Patch not written: %1").arg(questions_.front().whyNot);
        return;
    }
    questions_.pop_front();
    next();
}

void PatchWriting::chooseFile(const QString& chosen) {
    if (state_ != State::ChoosingFile) return;
    // Must be set before next(), which would otherwise go back to ChoosingFile.
    fileChosen_ = true;
    chosen_ = chosen;
    // The checks and the write use fileName_, while messages show the name as the user chose it.
    fileName_ = chosenPatchFile(chosen, proposedName());
    const PatchTarget target = patchTargetOf(fileName_);
    // A sound file ends the sequence with no question, so no answer can lead to writing it.
    if (target.kind == PatchTarget::Kind::SoundFile) {
        state_ = State::Refused;
        message_ = soundFileRefusal(target, chosen);
        return;
    }
    if (target.kind == PatchTarget::Kind::OtherFile) {
        questions_.push_back({.kind = Kind::ReplaceFile,
                              .text = replaceFileQuestion(chosen),
                              .whyNot = tr("%1 was kept").arg(chosen)});
    }
    next();
}

// Only the file dialog can be cancelled; a pending question is ended by answer(false).
void PatchWriting::cancel() {
    if (state_ == State::ChoosingFile) state_ = State::Cancelled;
}

void PatchWriting::write() {
    WriteProblem problem;
    if (!document_.writePatch(fileName_, problem)) {
        state_ = State::Failed;
        message_ = writeProblemText(problem);
        return;
    }
    state_ = State::Written;
    message_ = tr("Patch written to %1").arg(chosen_);
}
