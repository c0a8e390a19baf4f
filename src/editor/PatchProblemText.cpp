/*
 * Turns a patch read problem into one translated sentence, adding the system error, limit or
 * position that goes with its kind.
 */
#include "PatchProblemText.h"

#include <QCoreApplication>

#include "ReadOutcomeText.h"

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PatchProblemText)
};
}  // namespace

QString patchProblemText(const PatchProblem& problem) {
    using Kind = PatchProblem::Kind;
    // Without a default label, compilers that warn about unhandled enumerators can point out a new
    // kind; the return after the switch covers values outside the list.
    switch (problem.kind) {
        case Kind::None:
            return {};
        case Kind::NameHoldsNul:
            return Text::tr("cannot open: the name holds a NUL byte");
        case Kind::CannotOpen:
            return Text::tr("cannot open: %1").arg(systemErrorText(problem.error));
        case Kind::IsDirectory:
            return Text::tr("cannot open: is a directory");
        case Kind::NotRegularFile:
            return Text::tr("cannot open: not a regular file");
        case Kind::TooLarge:
            return Text::tr("larger than %1 MiB, more than a sound file's comments make")
                .arg(problem.number);
        case Kind::CannotRead:
            return Text::tr("cannot read: %1").arg(systemErrorText(problem.error));
        case Kind::LastLineOpen:
            // Each arg fills the lowest marker left, so entry must come before at.
            return Text::tr("truncated: entry %1 at byte %2 does not end in CR LF")
                .arg(problem.entry)
                .arg(problem.at);
    }
    return {};
}
