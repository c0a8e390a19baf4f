/*
 * Reads a tag list from a path whose name decides the reader, handing back either the entries or a
 * translated reason, not both.
 */
#include "ListFromFile.h"

#include <QCoreApplication>

#include "PatchFile.h"
#include "PatchProblemText.h"
#include "ReadOutcomeText.h"
#include "ReadSoundTags.h"

namespace {
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ListFromFile)
};
}  // namespace

ListFromFile readPatchList(const std::string& path) {
    PatchFile patch;
    if (!patch.read(path)) return {{}, patchProblemText(patch.problem())};
    return {patch.toTagList(), {}};
}

ListFromFile readListFrom(const std::string& path) {
    if (isPatchFileName(path)) return readPatchList(path);
    const SoundFormat format = soundFormatOf(path);
    if (format == SoundFormat::Unknown)
        return {{}, Text::tr("not an Ogg, FLAC or patch (.tag.txt) file name")};
    CommentEntries entries;
    const ReadOutcome outcome = readSoundComments(format, path, entries);
    // Entries may already hold what came before the fault; they are dropped here, so a partial
    // list can't pass for a whole one.
    if (!outcome.readWhole()) return {{}, readOutcomeText(outcome)};
    return {entries.toTagList(), {}};
}
