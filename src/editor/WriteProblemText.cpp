/*
 * Words a WriteProblem as one translated sentence: the file's name, then a reason chosen by the
 * problem's kind. System errors go first through the few worded here, then to the wording shared
 * with reading.
 */
#include "WriteProblemText.h"

#include <QCoreApplication>
#include <cerrno>

#include "LocalNames.h"
#include "PatchTargetText.h"
#include "ReadOutcomeText.h"

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(WriteProblemText)
};

// The errors a write meets beyond those of opening a file; any other as a read words it.
QString writeErrorText(int error) {
    switch (error) {
        case ENOSPC:
            return Text::tr("No space left on device");
        case EDQUOT:
            return Text::tr("Disk quota exceeded");
        case EFBIG:
            return Text::tr("File too large");
        case EROFS:
            return Text::tr("Read-only file system");
        default:
            return systemErrorText(error);
    }
}

QString reasonText(const WriteProblem& problem) {
    using Kind = WriteProblem::Kind;
    switch (problem.kind) {
        case Kind::None:
            return {};
        case Kind::SoundFile: {
            const QString sign = soundSignText(problem.sound.sign);
            // When the sign was found on the very file being written, the sentence already names
            // it; a different file is added in brackets so the reader knows which one is meant.
            if (problem.sound.file == problem.file)
                return Text::tr("%1, and sound files are never written").arg(sign);
            return Text::tr("%1 (%2), and sound files are never written")
                .arg(sign, localNameText(problem.sound.file));
        }
        case Kind::IsDirectory:
            return Text::tr("Is a directory");
        case Kind::NotRegularFile:
            return Text::tr("not a regular file");
        case Kind::AccessDenied:
            return Text::tr("File access denied");
        case Kind::SystemError:
            return writeErrorText(problem.error);
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return {};
}
}  // namespace

QString writeProblemText(const WriteProblem& problem) {
    // Both texts go in with one arg call, which fills the places in a single pass: a file named
    // "a%2" keeps its "%2", where chained calls would put the reason there.
    return Text::tr("Cannot write %1: %2").arg(localNameText(problem.file), reasonText(problem));
}
